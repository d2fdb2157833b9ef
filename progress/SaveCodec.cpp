#include "progress/SaveCodec.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <deque>
#include <exception>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "progress/GameData.h"

namespace vexmoor {

namespace {

// Ordered: the record's fields are stored in their declared order.
using Json = nlohmann::ordered_json;

// Encode writes this text first and LooksLikeOurs compares short files with it. It spells out the
// value of FORMAT_TAG, so the two must change together, or Decode would refuse what Encode wrote.
constexpr std::string_view ENVELOPE_START = R"({"format":"vexmoor-save","version":)";
constexpr std::string_view QUOTED_TAG = R"("vexmoor-save")";
// Includes the quote that opens the value, so it matches only the compact form Encode writes; a
// file reformatted with a space after the colon has to be recognised by its tag.
constexpr std::string_view CHECKSUM_KEY = R"("checksum":")";
// The record nests six levels deep; anything deeper is not ours and is dropped while parsing, so
// that no input builds a deep tree.
constexpr int MAX_DEPTH = 16;

static_assert(sizeof(int) == 4, "the record's counts are 32-bit");

std::uint64_t Fnv1a64(std::string_view bytes) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (const char byte : bytes) {
        // The cast matters where char is signed: byte 0xC3 would otherwise be sign-extended and
        // flip the upper 56 bits of the hash as well.
        hash ^= static_cast<unsigned char>(byte);
        hash *= 0x100000001b3ull;
    }
    return hash;
}

std::string Hex64(std::uint64_t value) {
    static constexpr char DIGITS[] = "0123456789abcdef";
    std::string text(16, '0');
    // Fills from the last digit backwards, four bits at a time, and runs through all 16 places, so
    // the width is fixed: 0x2f becomes fourteen zeros followed by 2f.
    for (int i = 15; i >= 0; --i, value >>= 4) text[static_cast<std::size_t>(i)] = DIGITS[value & 0xf];
    return text;
}

// The form that gets hashed: no whitespace, and non-ASCII characters left as UTF-8. Decode hashes
// with the same call, so changing the indent here would make existing files fail their checksum.
std::string RecordText(const Json& record) {
    // Names come from authored data and code; a stray invalid byte becomes U+FFFD rather than
    // failing the save.
    return record.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// --- encoding

Json EncodeFloat(float value) {
    // The library dumps a non-finite number as null, which FloatAt refuses, so these values travel
    // as the strings it maps back.
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    // The shortest decimal that reads back as `value`: the file says 40.1, not 40.099998474121094.
    char text[32];
    const auto printed = std::to_chars(std::begin(text), std::end(text), value);
    // from_chars leaves its target untouched on failure, so the exact value remains as the
    // fallback.
    double shortest = static_cast<double>(value);
    std::from_chars(std::begin(text), printed.ptr, shortest);
    // Near the float limits the shortest decimal may lie beyond the largest float: then the exact value.
    const bool exact =
        std::fabs(shortest) <= std::numeric_limits<float>::max() && static_cast<float>(shortest) == value;
    // The largest float prints as 3.4028235e+38, slightly above its exact value, and FloatAt would
    // refuse that as out of range; the exact value is stored instead.
    return exact ? shortest : static_cast<double>(value);
}

Json EncodeText(const std::optional<std::string>& text) {
    return text ? Json(*text) : Json(nullptr);
}

Json EncodeRecord(const GameData& data) {
    Json skins = Json::array();
    // The library makes an object from a braced list when every entry is a pair starting with a
    // string, so each inner pair below is one key with its value.
    for (const PurchasedSkinData& skin : data._PurchasedSkinList)
        skins.push_back({{"_SkinName", skin._SkinName}, {"_SkinType", static_cast<std::int32_t>(skin._SkinType)}});

    Json themes = Json::array();
    for (const ThemeProgessData& theme : data._ThemeData) {
        Json levels = Json::array();
        for (const LevelData& level : theme._LevelData)
            levels.push_back({{"level", level.level},
                              {"finishDuration", EncodeFloat(level.finishDuration)},
                              {"stars", level.stars}});
        // The row copies levels, so it can be built only once the loop above has filled them.
        themes.push_back({{"maxLevel", theme.maxLevel}, {"themeName", theme.themeName}, {"_LevelData", levels}});
    }

    // Stays null without statistics, so the key is still written and DecodeRecord reads it as
    // absent.
    Json stats = nullptr;
    if (data._StatsData) {
        const StatsData& s = *data._StatsData;
        stats = {{"totalTimePlayedNoob", EncodeFloat(s.totalTimePlayedNoob)},
                 {"totalTimePlayedGood", EncodeFloat(s.totalTimePlayedGood)},
                 {"totalTimePlayedPro", EncodeFloat(s.totalTimePlayedPro)},
                 {"totalTimePlayedOthers", EncodeFloat(s.totalTimePlayedOthers)},
                 {"coinsCaptured", s.coinsCaptured},
                 {"totalDeaths", s.totalDeaths},
                 {"totalFlips", s.totalFlips}};
    }

    // The ordered object keeps insertion order, so the sequence of these assignments decides the
    // text that is hashed. Files stored in another order still verify, because parsing keeps the
    // order found in the file.
    Json record = Json::object();
    record["_PurchasedSkinList"] = std::move(skins);
    record["_ThemeData"] = std::move(themes);
    record["_StatsData"] = std::move(stats);
    record["coins"] = data.coins;
    record["barrelSkinName"] = data.barrelSkinName;
    record["skeletonSkinName"] = data.skeletonSkinName;
    record["runSkinName"] = data.runSkinName;
    record["hatSkinName"] = data.hatSkinName;
    record["date"] = EncodeText(data.date);
    record["qualityLevel"] = data.qualityLevel;
    return record;
}

// --- decoding: the first fault ends it, naming its JSON location

struct Fault {
    // Not derived from std::exception, so Decode needs a separate handler for it.
    std::string message;
};

// The location is a slash-separated path, and the document root is the empty string, shown as "/".
// A bad coin count reads "/record/coins: expected an integer".
[[noreturn]] void Fail(const std::string& where, std::string_view what) {
    throw Fault{(where.empty() ? std::string("/") : where) + ": " + std::string(what)};
}

// Reports a missing key at the object that lacks it. The returned reference points into the parsed
// document and is valid only as long as that document lives.
const Json& Member(const Json& object, const char* key, const std::string& where) {
    const auto found = object.find(key);
    if (found == object.end()) Fail(where, std::string("missing \"") + key + "\"");
    return *found;
}

const Json& ObjectAt(const Json& value, const std::string& where) {
    if (!value.is_object()) Fail(where, "expected an object");
    return value;
}

const Json& ArrayAt(const Json& value, const std::string& where) {
    if (!value.is_array()) Fail(where, "expected an array");
    return value;
}

int IntAt(const Json& value, const std::string& where) {
    // A number written with a fraction or exponent, such as 1.0, is parsed as floating point and
    // refused here.
    if (!value.is_number_integer()) Fail(where, "expected an integer");
    // The parser stores non-negative integers as unsigned and negative ones as signed. Each is
    // compared in its own 64-bit type before narrowing, so 4294967295 is refused instead of
    // turning into -1.
    const bool fits = value.is_number_unsigned()
                          ? value.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                          : value.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                                value.get<std::int64_t>() <= std::numeric_limits<int>::max();
    if (!fits) Fail(where, "integer out of 32-bit range");
    return value.get<int>();
}

float FloatAt(const Json& value, const std::string& where) {
    if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
        if (text == "NaN") return std::numeric_limits<float>::quiet_NaN();
        if (text == "Infinity") return std::numeric_limits<float>::infinity();
        if (text == "-Infinity") return -std::numeric_limits<float>::infinity();
        Fail(where, "expected a number");
    }
    if (!value.is_number()) Fail(where, "expected a number");
    const double number = value.get<double>();
    // Has to come before the cast, since converting a double beyond float's range is undefined
    // behaviour; 1e39 ends here.
    if (!(std::fabs(number) <= std::numeric_limits<float>::max())) Fail(where, "number out of float range");
    return static_cast<float>(number);
}

std::string TextAt(const Json& value, const std::string& where) {
    if (!value.is_string()) Fail(where, "expected a string");
    return value.get<std::string>();
}

std::optional<std::string> OptionalTextAt(const Json& value, const std::string& where) {
    if (value.is_null()) return std::nullopt;
    return TextAt(value, where);
}

// Appends one step to a location: "/record/_ThemeData" with position 0 gives
// "/record/_ThemeData/0". Keys are not escaped, so they must contain no slash.
std::string At(const std::string& where, const char* key) {
    return where + "/" + key;
}
std::string At(const std::string& where, std::size_t position) {
    return where + "/" + std::to_string(position);
}

// Values of the right type that no play could have made: each is mended (or its entry dropped)
// with a note of where, so that one bad number neither breaks the game nor costs the record.
class Repairs {
public:
    explicit Repairs(std::vector<std::string>& notes) : notes_(notes) {}
    void Note(const std::string& where, const std::string& what) { notes_.push_back(where + ": " + what); }

    int Clamp(int value, int low, int high, const std::string& where) {
        if (value >= low && value <= high) return value;
        const int mended = std::clamp(value, low, high);
        Note(where, std::to_string(value) + " is out of range; " + std::to_string(mended) + " it is");
        return mended;
    }

private:
    std::vector<std::string>& notes_;
};

constexpr int MAX_STARS = 3;
constexpr int LAST_SKIN_TYPE = 3;  // SkinType runs 0 (Barrel) to 3 (Hat)

// A theme's results as play leaves them: maxLevel of them, each for a level below maxLevel (each
// finish of the frontier level and each bought level adds one). A result for no level or for a
// locked one is dropped, and a frontier beyond the results comes back to them, until both hold.
void RepairProgress(ThemeProgessData& theme, std::deque<LevelData>& results, const std::string& themeAt,
                    Repairs& repairs) {
    theme.maxLevel = repairs.Clamp(theme.maxLevel, 0, std::numeric_limits<int>::max(), At(themeAt, "maxLevel"));
    for (bool changed = true; changed;) {
        changed = false;
        for (std::size_t j = 0; j < results.size();) {
            if (results[j].level >= 0 && results[j].level < theme.maxLevel) {
                ++j;
                continue;
            }
            repairs.Note(At(At(themeAt, "_LevelData"), j), "a result for level " + std::to_string(results[j].level) +
                                                               " of " + std::to_string(theme.maxLevel) +
                                                               " unlocked; dropped");
            results.erase(results.begin() + static_cast<std::ptrdiff_t>(j));
        }
        if (theme.maxLevel > static_cast<int>(results.size())) {
            repairs.Note(At(themeAt, "maxLevel"), std::to_string(theme.maxLevel) + " unlocked with " +
                                                      std::to_string(results.size()) + " results; " +
                                                      std::to_string(results.size()) + " it is");
            theme.maxLevel = static_cast<int>(results.size());
            changed = true;
        }
    }
}

std::unique_ptr<GameData> DecodeRecord(const Json& record, const std::string& where, Repairs& repairs) {
    ObjectAt(record, where);
    auto data = std::make_unique<GameData>();

    const std::string skinsAt = At(where, "_PurchasedSkinList");
    const Json& skins = ArrayAt(Member(record, "_PurchasedSkinList", where), skinsAt);
    std::deque<PurchasedSkinData> bought;
    for (std::size_t i = 0; i < skins.size(); ++i) {
        const std::string skinAt = At(skinsAt, i);
        const Json& skin = ObjectAt(skins[i], skinAt);
        std::string name = TextAt(Member(skin, "_SkinName", skinAt), At(skinAt, "_SkinName"));
        const int type = IntAt(Member(skin, "_SkinType", skinAt), At(skinAt, "_SkinType"));
        if (type < 0 || type > LAST_SKIN_TYPE) {
            repairs.Note(At(skinAt, "_SkinType"), std::to_string(type) + " is no kind of skin; the entry is dropped");
            continue;
        }
        bought.emplace_back(std::move(name), static_cast<SkinType>(type));
    }
    data->_PurchasedSkinList = MyList<PurchasedSkinData>(std::move(bought));

    const std::string themesAt = At(where, "_ThemeData");
    const Json& themes = ArrayAt(Member(record, "_ThemeData", where), themesAt);
    std::deque<ThemeProgessData> progress;
    for (std::size_t i = 0; i < themes.size(); ++i) {
        const std::string themeAt = At(themesAt, i);
        const Json& theme = ObjectAt(themes[i], themeAt);
        ThemeProgessData& decoded = progress.emplace_back();
        decoded.maxLevel = IntAt(Member(theme, "maxLevel", themeAt), At(themeAt, "maxLevel"));
        decoded.themeName = TextAt(Member(theme, "themeName", themeAt), At(themeAt, "themeName"));
        const std::string levelsAt = At(themeAt, "_LevelData");
        const Json& levels = ArrayAt(Member(theme, "_LevelData", themeAt), levelsAt);
        std::deque<LevelData> results;
        for (std::size_t j = 0; j < levels.size(); ++j) {
            const std::string levelAt = At(levelsAt, j);
            const Json& level = ObjectAt(levels[j], levelAt);
            LevelData& result = results.emplace_back();
            result.level = IntAt(Member(level, "level", levelAt), At(levelAt, "level"));
            result.finishDuration = FloatAt(Member(level, "finishDuration", levelAt), At(levelAt, "finishDuration"));
            if (!std::isfinite(result.finishDuration) || result.finishDuration < 0.0f) {
                repairs.Note(At(levelAt, "finishDuration"), "no time a run can take; none it is");
                result.finishDuration = 0.0f;  // "no time yet", as for a bought level
            }
            result.stars = repairs.Clamp(IntAt(Member(level, "stars", levelAt), At(levelAt, "stars")), 0, MAX_STARS,
                                         At(levelAt, "stars"));
        }
        RepairProgress(decoded, results, themeAt, repairs);
        decoded._LevelData = MyList<LevelData>(std::move(results));
    }
    data->_ThemeData = MyList<ThemeProgessData>(std::move(progress));

    // A record stored before statistics existed has none; SetNewData supplies them later.
    data->_StatsData.reset();
    if (const auto stats = record.find("_StatsData"); stats != record.end() && !stats->is_null()) {
        const std::string statsAt = At(where, "_StatsData");
        ObjectAt(*stats, statsAt);
        StatsData& s = data->_StatsData.emplace();
        const auto floatField = [&](const char* key) {
            return FloatAt(Member(*stats, key, statsAt), At(statsAt, key));
        };
        const auto intField = [&](const char* key) { return IntAt(Member(*stats, key, statsAt), At(statsAt, key)); };
        s.totalTimePlayedNoob = floatField("totalTimePlayedNoob");
        s.totalTimePlayedGood = floatField("totalTimePlayedGood");
        s.totalTimePlayedPro = floatField("totalTimePlayedPro");
        s.totalTimePlayedOthers = floatField("totalTimePlayedOthers");
        s.coinsCaptured = intField("coinsCaptured");
        s.totalDeaths = intField("totalDeaths");
        s.totalFlips = intField("totalFlips");
    }

    const auto text = [&](const char* key) { return TextAt(Member(record, key, where), At(where, key)); };
    data->coins = repairs.Clamp(IntAt(Member(record, "coins", where), At(where, "coins")), 0,
                                std::numeric_limits<int>::max(), At(where, "coins"));
    data->barrelSkinName = text("barrelSkinName");
    data->skeletonSkinName = text("skeletonSkinName");
    data->runSkinName = text("runSkinName");
    data->hatSkinName = text("hatSkinName");
    data->date = OptionalTextAt(Member(record, "date", where), At(where, "date"));
    // -1 not yet measured, 0 low, 1 normal: anything else is measured again.
    data->qualityLevel = IntAt(Member(record, "qualityLevel", where), At(where, "qualityLevel"));
    if (data->qualityLevel < -1 || data->qualityLevel > 1) {
        repairs.Note(At(where, "qualityLevel"),
                     std::to_string(data->qualityLevel) + " is no quality level; measured again");
        data->qualityLevel = -1;
    }
    return data;
}

// A cut longer than the envelope's start still contains the whole tag, which the search finds;
// shorter cuts, down to an empty file, are caught by the prefix comparison.
bool LooksLikeOurs(std::string_view bytes) {
    // Empty, or a start of our envelope: what a write cut short leaves.
    if (bytes.size() <= ENVELOPE_START.size() && ENVELOPE_START.starts_with(bytes)) return true;
    return bytes.find(QUOTED_TAG) != std::string_view::npos || bytes.find(CHECKSUM_KEY) != std::string_view::npos;
}

SaveCodec::Reading Damaged(std::string fault) {
    return {SaveCodec::Verdict::Damaged, nullptr, std::move(fault)};
}

}  // namespace

std::string SaveCodec::Encode(const GameData& record) {
    const std::string recordText = RecordText(EncodeRecord(record));
    std::string bytes;
    // The envelope takes 78 bytes with a one-digit version, so 96 spares a reallocation.
    bytes.reserve(recordText.size() + 96);
    bytes.append(ENVELOPE_START);
    bytes.append(std::to_string(VERSION));
    bytes.append(R"(,"checksum":")");
    bytes.append(ChecksumOf(recordText));
    bytes.append(R"(","record":)");
    // The very text that was hashed is appended, not a second dump.
    bytes.append(recordText);
    bytes.append("}\n");
    return bytes;
}

std::string SaveCodec::ChecksumOf(std::string_view recordText) {
    return Hex64(Fnv1a64(recordText));
}

SaveCodec::Reading SaveCodec::Decode(std::string_view bytes) {
    if (!LooksLikeOurs(bytes)) return {Verdict::Foreign, nullptr, "no save-file format tag"};
    try {
        const Json::parser_callback_t depthLimit = [](int depth, Json::parse_event_t, Json&) {
            return depth <= MAX_DEPTH;
        };
        const Json document = Json::parse(bytes.begin(), bytes.end(), depthLimit, /*allow_exceptions=*/false);
        if (document.is_discarded()) return Damaged("not valid JSON (cut short or changed)");
        ObjectAt(document, "");

        const Json& format = Member(document, "format", "");
        if (!format.is_string() || format.get_ref<const std::string&>() != FORMAT_TAG)
            Fail("/format", "expected \"" + std::string(FORMAT_TAG) + "\"");
        const int version = IntAt(Member(document, "version", ""), "/version");
        if (version != VERSION) Fail("/version", "unsupported version " + std::to_string(version));
        const std::string checksum = TextAt(Member(document, "checksum", ""), "/checksum");
        const Json& record = ObjectAt(Member(document, "record", ""), "/record");
        if (ChecksumOf(RecordText(record)) != checksum) Fail("/checksum", "does not match the record");

        SaveCodec::Reading reading{Verdict::Good, nullptr, ""};
        Repairs repairs(reading.repairs);
        reading.record = DecodeRecord(record, "/record", repairs);
        return reading;
    } catch (const Fault& fault) {
        return Damaged(fault.message);
    } catch (const std::exception& error) {
        return Damaged(error.what());
    }
}

}  // namespace vexmoor
