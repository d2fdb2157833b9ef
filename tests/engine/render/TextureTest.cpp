// Textures: pictures saved to disk as PNG or JPEG by their file extension and loaded back.
#include "engine/render/Texture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "support/RenderTestSupport.h"

namespace {

using TextureTest = render_test::ScratchAssetsTest;

TEST_F(TextureTest, TexturesSaveAsPngAndJpegByExtension) {
    engine::Texture image(4, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) image.Row(y)[x] = x < 2 ? 0xFF0000FFu : 0xFFFF0000u;  // red left, blue right

    ASSERT_TRUE(image.Save(root_ / "image.png"));
    const auto png = engine::Texture::Load(root_ / "image.png");
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(png->Pixels(), image.Pixels());  // lossless

    ASSERT_TRUE(image.Save(root_ / "image.JPG"));
    const auto jpeg = engine::Texture::Load(root_ / "image.JPG");
    ASSERT_NE(jpeg, nullptr);
    EXPECT_EQ(jpeg->Width(), 4);
    EXPECT_EQ(jpeg->Height(), 2);

    std::string error;
    EXPECT_FALSE(image.Save(root_ / "image.bmp", &error));
    EXPECT_THAT(error, ::testing::HasSubstr("unknown image format"));
    EXPECT_FALSE(engine::Texture().Save(root_ / "empty.png", &error));
    EXPECT_FALSE(image.Save(root_ / "missing-folder" / "image.png", &error));
}

// Only PNG and JPEG pictures of a sane size are decoded: damaged bytes that another format's
// reader would take for a picture of gigabytes, or of no pixels, are refused with a reason.
TEST(TextureLoadTest, HostilePicturesAreRefusedWithAReason) {
    struct Case {
        const char* name;
        const char* says;  // part of the error; empty: any reason
    };
    for (const Case& c :
         {Case{"image-claims-2GiB.png", ""}, Case{"image-no-pixels.pgm", "not a PNG or JPEG image"},
          Case{"image-headerless-62464x8192.tga", "not a PNG or JPEG image"}, Case{"image-bad-huffman-table.jpg", ""},
          // Damaged Huffman data that made the old decoder read freed memory.
          Case{"image-freed-huffman-table.jpg", ""},
          // A few hundred bytes whose chunk lengths would have the decoder allocate 2 GiB.
          Case{"image-chunk-claims-gigabytes.png", "chunk"}}) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_EQ(engine::Texture::Load(std::string(VEXMOOR_TEST_DATA_DIR) + "/hostile/" + c.name, &error), nullptr);
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
