#include "engine/prefs/Prefs.h"

#include "engine/debug/Log.h"
#include "engine/platform/DataFolders.h"
#include "src/platform/RegularFile.h"

#include <nlohmann/json.hpp>

#include <fcntl.h>     // open
#include <sys/stat.h>  // stat: the identity of the saved file
#include <unistd.h>    // write, fsync, close, getpid
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>  // std::less<> for heterogeneous lookup
#include <iterator>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <system_error>
#include <variant>

namespace engine {

namespace {

using Json = nlohmann::json;

constexpr const char* FILE_NAME = "prefs.json";
constexpr const char* TAG = "PREFS";

// Names of the type tags in the file; the order matches Value's alternatives.
constexpr const char* INT_TAG = "int";
constexpr const char* FLOAT_TAG = "float";
constexpr const char* STRING_TAG = "string";

using Value = std::variant<int, float, std::string>;

// Which file a save produced: its identity and its bytes. A file that still has the same
// identity and reads back as the same bytes holds them already, flushed to disk.
struct SavedFile {
    std::filesystem::path path;  // empty: nothing saved (or the folder moved since)
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    std::string text;
};

struct PrefsState {
    bool loaded = false;
    std::filesystem::path source;                      // file `values` came from; empty until loaded
    std::map<std::string, Value, std::less<>> values;  // ordered: stable file
    SavedFile saved;                                   // what the last successful Save wrote
};

PrefsState& State() {
    static PrefsState state;
    return state;
}

std::string ErrnoText(int error) {
    return std::error_code(error, std::generic_category()).message();
}

std::string Pointer(const std::string& key) {
    Json::json_pointer pointer;
    pointer /= key;
    return pointer.to_string();
}

// The value `entry` holds, or none with the reason in `fault`.
std::optional<Value> Decode(const Json& entry, std::string& fault) {
    if (!entry.is_object() || entry.size() != 1) {
        fault = "expected an object with one of \"int\", \"float\", \"string\"";
        return std::nullopt;
    }
    const auto member = entry.begin();
    const std::string& tag = member.key();
    const Json& value = *member;
    if (tag == INT_TAG) {
        if (!value.is_number_integer()) {
            fault = "\"int\" is not an integer";
            return std::nullopt;
        }
        // JSON integers beyond int64 arrive as unsigned: compare in that domain.
        const bool fits = value.is_number_unsigned() ? value.get<std::uint64_t>() <=
                                                           static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                                                     : value.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                                                           value.get<std::int64_t>() <= std::numeric_limits<int>::max();
        if (!fits) {
            fault = "\"int\" out of range";
            return std::nullopt;
        }
        return Value(std::in_place_type<int>, value.get<int>());
    }
    if (tag == FLOAT_TAG) {
        // Any JSON number will do: a hand-edited 1 means 1.0.
        if (!value.is_number()) {
            fault = "\"float\" is not a number";
            return std::nullopt;
        }
        const auto number = static_cast<float>(value.get<double>());
        if (!std::isfinite(number)) {
            fault = "\"float\" out of range";
            return std::nullopt;
        }
        return Value(std::in_place_type<float>, number);
    }
    if (tag == STRING_TAG) {
        if (!value.is_string()) {
            fault = "\"string\" is not a string";
            return std::nullopt;
        }
        return Value(std::in_place_type<std::string>, value.get<std::string>());
    }
    fault = "unknown type \"" + tag + "\"";
    return std::nullopt;
}

// The double nearest to the shortest decimal that reads back as `value`: the
// file says 0.1, not 0.10000000149011612, and still round-trips exactly.
double ShortestDouble(float value) {
    char text[32];
    const auto printed = std::to_chars(std::begin(text), std::end(text), value);
    double shortest = static_cast<double>(value);
    std::from_chars(std::begin(text), printed.ptr, shortest);
    return shortest;
}

Json Encode(const Value& value) {
    return std::visit(
        [](const auto& held) -> Json {
            using T = std::decay_t<decltype(held)>;
            if constexpr (std::is_same_v<T, int>) {
                return Json{{INT_TAG, held}};
            } else if constexpr (std::is_same_v<T, float>) {
                return Json{{FLOAT_TAG, ShortestDouble(held)}};
            } else {
                return Json{{STRING_TAG, held}};
            }
        },
        value);
}

void WarnDamaged(const std::filesystem::path& file, const std::string& why) {
    Log::Warning(TAG, "Damaged preference file " + file.string() + ": " + why);
}

// The preferences are a few hundred bytes; a file far larger is not one we wrote.
constexpr std::uint64_t MAX_FILE_BYTES = std::uint64_t{1} << 20;

// Replaces the state with the contents of `file`. Never throws for a bad file.
void Load(PrefsState& state, const std::filesystem::path& file) {
    state.values.clear();
    state.loaded = true;
    state.source = file;

    std::error_code error;
    if (!std::filesystem::exists(file, error)) {
        return;  // first run: nothing saved yet
    }
    std::string text;
    // A regular file, through a link as a managed dotfile may be: a FIFO in its place would hang
    // the game at start, a link to a device would be read for ever.
    if (const std::optional<std::string> fault = RegularFile::Read(file, MAX_FILE_BYTES, text)) {
        Log::Warning(TAG, "Failed to read preference file " + file.string() + ": " + *fault);
        return;
    }

    const Json document = Json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (document.is_discarded()) {
        WarnDamaged(file, text.empty() ? "empty file" : "not valid JSON");
        return;
    }
    if (!document.is_object()) {
        WarnDamaged(file, std::string("top level is ") + document.type_name() + ", expected an object");
        return;
    }

    std::size_t skipped = 0;
    std::string firstFault;
    for (const auto& [key, entry] : document.items()) {
        std::string fault;
        if (std::optional<Value> value = Decode(entry, fault)) {
            state.values.insert_or_assign(key, std::move(*value));
        } else {
            if (skipped == 0) {
                firstFault = Pointer(key) + ": " + fault;
            }
            ++skipped;
        }
    }
    if (skipped > 0) {
        WarnDamaged(file, "skipped " + std::to_string(skipped) + " damaged entr" + (skipped == 1 ? "y" : "ies") +
                              " (first at " + firstFault + ")");
    }
}

PrefsState& Loaded() {
    PrefsState& state = State();
    const std::filesystem::path file = Prefs::FilePath();
    if (!state.loaded || state.source != file) {
        Load(state, file);
    }
    return state;
}

template <typename T>
const T* Find(std::string_view key) {
    PrefsState& state = Loaded();
    const auto found = state.values.find(key);
    return found == state.values.end() ? nullptr : std::get_if<T>(&found->second);
}

template <typename T, typename U>
void Store(std::string_view key, U&& value) {
    PrefsState& state = Loaded();
    if (auto found = state.values.find(key); found != state.values.end()) {
        found->second.emplace<T>(std::forward<U>(value));
    } else {
        state.values.emplace(std::string(key), Value(std::in_place_type<T>, std::forward<U>(value)));
    }
}

// Closes `fd` on every path out of WriteDurably.
struct FileDescriptor {
    int fd = -1;
    ~FileDescriptor() {
        if (fd >= 0) {
            ::close(fd);
        }
    }
    // Closes now and reports close's own error, which may be a deferred write
    // error.
    int Close() {
        const int result = ::close(fd);
        fd = -1;
        return result;
    }
};

// Writes `text` to `path` and waits until it is on disk. Returns the failing
// step and its errno text, or none.
std::optional<std::string> WriteDurably(const std::filesystem::path& path, const std::string& text) {
    FileDescriptor file{::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644)};
    if (file.fd < 0) {
        return "create " + path.string() + ": " + ErrnoText(errno);
    }
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t result = ::write(file.fd, text.data() + written, text.size() - written);
        if (result < 0) {
            if (errno == EINTR) {
                continue;
            }
            return "write " + path.string() + ": " + ErrnoText(errno);
        }
        written += static_cast<std::size_t>(result);
    }
    if (::fsync(file.fd) != 0) {
        return "flush " + path.string() + ": " + ErrnoText(errno);
    }
    if (file.Close() != 0) {
        return "close " + path.string() + ": " + ErrnoText(errno);
    }
    return std::nullopt;
}

// The identity of `path` as stat sees it; false when it cannot be read.
bool Identify(const std::filesystem::path& path, SavedFile& out) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
    out.device = info.st_dev;
    out.inode = info.st_ino;
    out.size = info.st_size;
    out.modified = info.st_mtim;
    return true;
}

// Whether `target` is the file the last save produced and still holds exactly `text`: then a
// save of the same values would write the same bytes over them, and the flushes can be spared.
bool HoldsAlready(const SavedFile& saved, const std::filesystem::path& target, const std::string& text) {
    if (saved.path.empty() || saved.path != target || saved.text != text) return false;
    SavedFile now;
    if (!Identify(target, now) || now.device != saved.device || now.inode != saved.inode || now.size != saved.size ||
        now.modified.tv_sec != saved.modified.tv_sec || now.modified.tv_nsec != saved.modified.tv_nsec)
        return false;
    std::ifstream in(target, std::ios::binary);
    std::string bytes(text.size() + 1, '\0');  // one byte more: a longer file does not match
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return in.gcount() == static_cast<std::streamsize>(text.size()) && bytes.compare(0, text.size(), text) == 0;
}

// Makes a finished rename survive a power cut. Best effort: the rename itself
// has already happened, so a failure here changes nothing the game can see.
void SyncFolder(const std::filesystem::path& folder) {
    FileDescriptor dir{::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (dir.fd >= 0) {
        ::fsync(dir.fd);
    }
}

}  // namespace

void Prefs::SetInt(std::string_view key, int value) {
    Store<int>(key, value);
}

int Prefs::GetInt(std::string_view key, int defaultValue) {
    const int* value = Find<int>(key);
    return value ? *value : defaultValue;
}

void Prefs::SetFloat(std::string_view key, float value) {
    if (!std::isfinite(value)) {
        Log::Warning(TAG, "Refused non-finite float for key \"" + std::string(key) + "\"");
        return;
    }
    Store<float>(key, value);
}

float Prefs::GetFloat(std::string_view key, float defaultValue) {
    const float* value = Find<float>(key);
    return value ? *value : defaultValue;
}

void Prefs::SetString(std::string_view key, std::string_view value) {
    Store<std::string>(key, value);
}

std::string Prefs::GetString(std::string_view key, std::string defaultValue) {
    const std::string* value = Find<std::string>(key);
    if (value != nullptr) return *value;
    return defaultValue;
}

bool Prefs::HasKey(std::string_view key) {
    const PrefsState& state = Loaded();
    return state.values.find(key) != state.values.end();
}

void Prefs::DeleteKey(std::string_view key) {
    PrefsState& state = Loaded();
    if (auto found = state.values.find(key); found != state.values.end()) {
        state.values.erase(found);
    }
}

void Prefs::DeleteAll() {
    Loaded().values.clear();
}

bool Prefs::Save() {
    PrefsState& state = Loaded();

    Json document = Json::object();
    for (const auto& [key, value] : state.values) {
        document[key] = Encode(value);
    }
    // Invalid UTF-8 would make dump throw; replacing it keeps the other values.
    std::string text = document.dump(2, ' ', false, Json::error_handler_t::replace);
    text.push_back('\n');

    const std::filesystem::path folder = DataFolders::Preferences();
    const std::filesystem::path target = folder / FILE_NAME;
    // Same folder as the target, so the rename cannot cross file systems; the
    // process id keeps two processes sharing a profile off each other's file.
    const std::filesystem::path temporary =
        folder / (std::string(FILE_NAME) + "." + std::to_string(::getpid()) + ".tmp");
    // Game code saves after every change, most often of a value to what it was: the file on disk
    // is then already what this save would make it.
    if (HoldsAlready(state.saved, target, text)) return true;
    state.saved.path.clear();

    std::optional<std::string> failure = WriteDurably(temporary, text);
    if (!failure) {
        std::error_code error;
        std::filesystem::rename(temporary, target, error);
        if (error) {
            failure = "replace " + target.string() + ": " + error.message();
        }
    }
    if (failure) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        Log::Warning(TAG, "Failed to save " + target.string() + " (" + *failure + "); changes are kept in memory only");
        return false;
    }
    SyncFolder(folder);
    if (Identify(target, state.saved)) {
        state.saved.path = target;
        state.saved.text = std::move(text);
    }
    return true;
}

void Prefs::Reload() {
    Load(State(), FilePath());
}

std::filesystem::path Prefs::FilePath() {
    return DataFolders::PreferencesPath() / FILE_NAME;
}

}  // namespace engine
