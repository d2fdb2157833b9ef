// The read-only view field readers get of one value of a content file: its kind, its value, the
// items of an array and the members of an object. (Kinds/FieldValueTest in FieldTraitsTest.cpp reads
// whole fields through the traits.)
#include "engine/assets/FieldValue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

using engine::FieldValue;

struct KindCase {
    std::string name;
    std::string json;
    bool null;
    bool boolean;
    bool number;
    bool string;
    bool array;
    bool object;
    std::size_t size;
};

class FieldValueKindTest : public ::testing::TestWithParam<KindCase> {};

TEST_P(FieldValueKindTest, TellsItsKindAndSize) {
    const KindCase& c = GetParam();
    const nlohmann::json document = nlohmann::json::parse(c.json);
    const FieldValue value(document);
    EXPECT_EQ(value.IsNull(), c.null);
    EXPECT_EQ(value.IsBool(), c.boolean);
    EXPECT_EQ(value.IsNumber(), c.number);
    EXPECT_EQ(value.IsString(), c.string);
    EXPECT_EQ(value.IsArray(), c.array);
    EXPECT_EQ(value.IsObject(), c.object);
    EXPECT_EQ(value.Size(), c.size);
    EXPECT_EQ(&value.Json(), &document);
}

INSTANTIATE_TEST_SUITE_P(Table, FieldValueKindTest,
                         ::testing::Values(KindCase{"Null", "null", true, false, false, false, false, false, 0},
                                           KindCase{"Bool", "false", false, true, false, false, false, false, 0},
                                           KindCase{"Integer", "-3", false, false, true, false, false, false, 0},
                                           KindCase{"Fraction", "0.25", false, false, true, false, false, false, 0},
                                           KindCase{"String", R"("Beach")", false, false, false, true, false, false, 0},
                                           KindCase{"EmptyString", R"("")", false, false, false, true, false, false, 0},
                                           KindCase{"Array", "[1, 2, 3]", false, false, false, false, true, false, 3},
                                           KindCase{"EmptyArray", "[]", false, false, false, false, true, false, 0},
                                           KindCase{"Object", R"({"a": 1, "b": [2]})", false, false, false, false,
                                                    false, true, 2},
                                           KindCase{"EmptyObject", "{}", false, false, false, false, false, true, 0}),
                         [](const auto& info) { return info.param.name; });

TEST(FieldValueTest, ReadsTheValueOfItsKind) {
    const nlohmann::json document = nlohmann::json::parse(R"([true, -3, 0.25, "Beach"])");
    const FieldValue value(document);
    EXPECT_TRUE(value[0].AsBool());
    EXPECT_EQ(value[1].AsNumber(), -3.0);
    EXPECT_EQ(value[2].AsNumber(), 0.25);
    EXPECT_EQ(value[3].AsString(), "Beach");
}

TEST(FieldValueTest, ItemsOfAnArrayAreViewsIntoTheSameDocument) {
    const nlohmann::json document = nlohmann::json::parse(R"([[1, 2], {"x": 3}])");
    const FieldValue value(document);
    ASSERT_EQ(value.Size(), 2u);
    const FieldValue inner = value[0];
    ASSERT_TRUE(inner.IsArray());
    EXPECT_EQ(inner.Size(), 2u);
    EXPECT_EQ(inner[1].AsNumber(), 2.0);
    EXPECT_EQ(&inner.Json(), &document[0]);
    EXPECT_TRUE(value[1].IsObject());
}

TEST(FieldValueTest, VisitsEveryMemberOfAnObjectAndNothingOfAnythingElse) {
    const nlohmann::json document = nlohmann::json::parse(R"({"speed": 4.5, "name": "Rider", "path": [1, 2]})");
    std::vector<std::pair<std::string, std::string>> seen;
    FieldValue(document).ForEachMember(
        [&seen](const std::string& key, FieldValue member) { seen.emplace_back(key, member.Json().dump()); });
    // Compared as a set: the header promises file order, but a parsed nlohmann::json object keeps its
    // members by key, so the order seen here is the keys' and is left unchecked.
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, std::string>>{
                        {"name", "\"Rider\""}, {"path", "[1,2]"}, {"speed", "4.5"}}));

    for (const char* other : {"[1, 2]", "3", "null", R"("text")"}) {
        const nlohmann::json notAnObject = nlohmann::json::parse(other);
        int visits = 0;
        FieldValue(notAnObject).ForEachMember([&visits](const std::string&, FieldValue) { ++visits; });
        EXPECT_EQ(visits, 0) << other;
    }
}

}  // namespace
