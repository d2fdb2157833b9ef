#include "app/LevelProof.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <system_error>

namespace vexmoor {

namespace {

using Json = nlohmann::ordered_json;

// A proof is a level's recording and a few lines; anything this large is not one.
constexpr std::uintmax_t MAX_FILE_BYTES = engine::InputScript::MAX_FILE_BYTES + (std::uintmax_t{1} << 16);
constexpr std::string_view INPUT_MEMBER = "input";

struct Fault {
    std::string pointer;
    std::string message;
};

LevelProofLoad Failure(std::string_view file, const Fault& fault) {
    std::string error(file);
    if (!fault.pointer.empty()) error += ": " + fault.pointer;
    error += ": " + fault.message;
    return LevelProofLoad{.proof = std::nullopt, .error = std::move(error)};
}

// The shortest decimal that reads back as `value`: the file says 11.41, not 11.40999984741211.
double Shortest(float value) {
    char text[32];
    const auto printed = std::to_chars(std::begin(text), std::end(text), value);
    double shortest = static_cast<double>(value);
    std::from_chars(std::begin(text), printed.ptr, shortest);
    return shortest;
}

std::string Hex64(std::uint64_t value) {
    static constexpr char DIGITS[] = "0123456789abcdef";
    std::string text(16, '0');
    for (int i = 15; i >= 0; --i, value >>= 4) text[static_cast<std::size_t>(i)] = DIGITS[value & 0xf];
    return text;
}

std::optional<int> WholeNumber(const Json& value) {
    if (!value.is_number_integer()) return std::nullopt;
    const auto number = value.get<std::int64_t>();
    if (number < 0 || number > std::int64_t{1} << 30) return std::nullopt;
    return static_cast<int>(number);
}

// The members of a proof and how each is read; the first fault found ends the reading.
std::optional<Fault> ReadMembers(const Json& root, std::string_view file, LevelProof& proof) {
    if (!root.is_object()) return Fault{"", "a proof is a JSON object"};
    static const std::set<std::string, std::less<>> REQUIRED = {"format",     "version", "theme",     "level",
                                                                "difficulty", "outcome", "levelTime", "frames",
                                                                "stateHash",  "foundBy", "input"};
    for (const auto& [name, value] : root.items())
        if (!REQUIRED.contains(name)) return Fault{"/" + name, "not a member of a proof"};
    for (const std::string& name : REQUIRED)
        if (!root.contains(name)) return Fault{"", "the member \"" + name + "\" is missing"};

    if (root["format"] != LevelProof::FORMAT)
        return Fault{"/format", "not a level proof (\"format\" is not \"" + std::string(LevelProof::FORMAT) + "\")"};
    if (!root["version"].is_number_integer() || root["version"].get<std::int64_t>() != LevelProof::VERSION)
        return Fault{"/version", "version " + root["version"].dump() + " is not one this game reads (" +
                                     std::to_string(LevelProof::VERSION) + ")"};
    if (!root["theme"].is_string() || root["theme"].get<std::string>().empty())
        return Fault{"/theme", "needs the theme's name"};
    proof.theme = root["theme"].get<std::string>();
    const auto level = WholeNumber(root["level"]);
    if (!level) return Fault{"/level", "needs a level number from 0"};
    proof.level = *level;
    const auto difficulty = WholeNumber(root["difficulty"]);
    if (!difficulty || *difficulty < 1 || *difficulty > 3) return Fault{"/difficulty", "needs 1, 2 or 3"};
    proof.difficulty = *difficulty;
    if (root["outcome"] != "finished")
        return Fault{"/outcome", "a proof proves a finish: the outcome is \"finished\", not " + root["outcome"].dump()};
    if (!root["levelTime"].is_number() || !std::isfinite(root["levelTime"].get<double>()) ||
        root["levelTime"].get<double>() < 0)
        return Fault{"/levelTime", "needs the seconds of running, a number from 0"};
    proof.levelTime = root["levelTime"].get<float>();
    const auto frames = WholeNumber(root["frames"]);
    if (!frames) return Fault{"/frames", "needs a number of frames from 0"};
    proof.frames = *frames;
    const Json& hash = root["stateHash"];
    std::uint64_t stateHash = 0;
    if (!hash.is_string() || hash.get<std::string>().size() != 16)
        return Fault{"/stateHash", "needs 16 hexadecimal digits"};
    const std::string hashText = hash.get<std::string>();
    const auto [end, error] = std::from_chars(hashText.data(), hashText.data() + hashText.size(), stateHash, 16);
    if (error != std::errc{} || end != hashText.data() + hashText.size())
        return Fault{"/stateHash", "needs 16 hexadecimal digits"};
    proof.stateHash = stateHash;
    if (root["foundBy"] != "autopilot" && root["foundBy"] != "search")
        return Fault{"/foundBy", "is \"autopilot\" or \"search\", not " + root["foundBy"].dump()};
    proof.foundBy = root["foundBy"].get<std::string>();

    // The recording is an input script as the engine reads it; its faults keep their location,
    // under this member.
    const std::string label(file);
    engine::InputScriptLoad input = engine::InputScript::Parse(root[INPUT_MEMBER].dump(), label);
    if (!input) {
        std::string rest = input.error.substr(std::min(input.error.size(), label.size() + 2));
        if (rest.starts_with('/'))
            return Fault{"/input" + rest.substr(0, rest.find(": ")), rest.substr(rest.find(": ") + 2)};
        return Fault{"/input", rest};
    }
    proof.input = std::move(*input.script);
    return std::nullopt;
}

}  // namespace

std::string LevelProof::Describe() const {
    return theme + " level " + std::to_string(level + 1) + " at difficulty " + std::to_string(difficulty);
}

std::string LevelProof::ToJson() const {
    Json header;
    header["format"] = FORMAT;
    header["version"] = VERSION;
    header["theme"] = theme;
    header["level"] = level;
    header["difficulty"] = difficulty;
    header["outcome"] = "finished";
    header["levelTime"] = Shortest(levelTime);
    header["frames"] = frames;
    header["stateHash"] = Hex64(stateHash);
    header["foundBy"] = foundBy;

    std::string text = "{\n";
    for (const auto& [name, value] : header.items()) text += "  \"" + name + "\": " + value.dump() + ",\n";
    // The recording as the engine writes it, one event per line, indented under its member.
    std::istringstream lines(input.ToJson());
    text += "  \"input\": ";
    bool first = true;
    for (std::string line; std::getline(lines, line); first = false) text += (first ? "" : "\n  ") + line;
    text += "\n}\n";
    return text;
}

bool LevelProof::Save(const std::filesystem::path& file, std::string* error) const {
    const std::string text = ToJson();
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (out) out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.close();
    if (out) return true;
    if (error != nullptr) *error = file.string() + ": cannot write the file";
    return false;
}

LevelProofLoad LevelProof::Parse(std::string_view text, std::string_view file) {
    Json root;
    try {
        root = Json::parse(text.begin(), text.end());
    } catch (const Json::exception& error) {
        std::string what = error.what();
        if (const auto tagEnd = what.find("] "); what.starts_with("[json.exception") && tagEnd != std::string::npos)
            what.erase(0, tagEnd + 2);
        return Failure(file, Fault{"", "not valid JSON: " + what});
    }
    LevelProof proof;
    if (const std::optional<Fault> fault = ReadMembers(root, file, proof)) return Failure(file, *fault);
    return LevelProofLoad{.proof = std::move(proof), .error = {}};
}

LevelProofLoad LevelProof::Load(const std::filesystem::path& file) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error))
        return Failure(file.string(), Fault{"", "no such file, or not a regular one"});
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error || size > MAX_FILE_BYTES)
        return Failure(file.string(),
                       Fault{"", "larger than a proof can be (" + std::to_string(MAX_FILE_BYTES) + " bytes)"});
    std::ifstream in(file, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in && !in.eof()) return Failure(file.string(), Fault{"", "cannot read the file"});
    return Parse(text, file.string());
}

std::filesystem::path LevelProof::RelativePath(const std::string& theme, int level, int difficulty) {
    return std::filesystem::path(theme) /
           ("Level" + std::to_string(level + 1) + "-d" + std::to_string(difficulty) + ".json");
}

}  // namespace vexmoor
