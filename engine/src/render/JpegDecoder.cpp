#include "src/render/JpegDecoder.h"

// jpeglib.h needs FILE and size_t declared before it.
#include <csetjmp>
#include <cstddef>
#include <cstdio>

#include <jpeglib.h>

namespace engine::jpeg {

namespace {

// The library reports a fatal fault by calling error_exit, which must not return: it jumps back
// to the decode below. Nothing with a destructor lives between the setjmp and the jump.
struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf escape;
    char message[JMSG_LENGTH_MAX];
    bool warned;
};

void OnError(j_common_ptr info) {
    auto* manager = reinterpret_cast<ErrorManager*>(info->err);
    (*info->err->format_message)(info, manager->message);
    std::longjmp(manager->escape, 1);
}

// Corrupt data is only a warning to the library (it would fill the rest grey): the game refuses
// such a picture instead.
void OnMessage(j_common_ptr info, int level) {
    auto* manager = reinterpret_cast<ErrorManager*>(info->err);
    if (level < 0 && !manager->warned) {
        manager->warned = true;
        (*info->err->format_message)(info, manager->message);
    }
}

// 0 on success, else 1 with the reason in manager.message. C-style on purpose (see ErrorManager).
int Run(const std::string& bytes, bool pixels, int& width, int& height, std::uint8_t* rgba, std::size_t capacity,
        ErrorManager& manager) {
    jpeg_decompress_struct info;
    info.err = jpeg_std_error(&manager.base);
    manager.base.error_exit = OnError;
    manager.base.emit_message = OnMessage;
    manager.warned = false;
    manager.message[0] = '\0';
    if (setjmp(manager.escape) != 0) {
        jpeg_destroy_decompress(&info);
        return 1;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    width = static_cast<int>(info.image_width);
    height = static_cast<int>(info.image_height);
    if (!pixels) {
        jpeg_destroy_decompress(&info);
        return 0;
    }
    info.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    const std::size_t stride = static_cast<std::size_t>(info.output_width) * 4;
    if (info.output_components != 4 || stride * info.output_height > capacity) {
        jpeg_destroy_decompress(&info);
        std::snprintf(manager.message, sizeof manager.message, "unexpected output layout");
        return 1;
    }
    while (info.output_scanline < info.output_height && !manager.warned) {
        JSAMPROW row = rgba + stride * info.output_scanline;
        jpeg_read_scanlines(&info, &row, 1);
    }
    if (manager.warned) {
        jpeg_destroy_decompress(&info);
        return 1;
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return manager.warned ? 1 : 0;
}

}  // namespace

bool ReadSize(const std::string& bytes, int& width, int& height, std::string& error) {
    ErrorManager manager;
    if (Run(bytes, false, width, height, nullptr, 0, manager) == 0) return true;
    error = manager.message[0] != '\0' ? manager.message : "unreadable";
    return false;
}

bool Decode(const std::string& bytes, Decoded& out, std::string& error) {
    int width = 0;
    int height = 0;
    if (!ReadSize(bytes, width, height, error)) return false;
    if (width <= 0 || height <= 0) {
        error = "an image of no pixels";
        return false;
    }
    out.rgba.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
    ErrorManager manager;
    if (Run(bytes, true, out.width, out.height, out.rgba.data(), out.rgba.size(), manager) != 0) {
        error = manager.message[0] != '\0' ? manager.message : "unreadable";
        out = {};
        return false;
    }
    return true;
}

}  // namespace engine::jpeg
