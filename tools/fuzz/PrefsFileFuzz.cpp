// libFuzzer target for the preference store's reader: any bytes found in prefs.json (a crash in
// the middle of someone else's write, a hand edit, another program's file) must load without
// crashing, hanging or throwing, and whatever the store kept must survive a save and a reload:
// every key reads back with the same type and the same value. (The JSON reader refuses text that
// is not UTF-8, so every string kept from a file must come back byte for byte.)
//
// The input is written to the real file in a scratch data folder and read by Prefs itself.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "FuzzScratch.h"
#include "engine/debug/Log.h"
#include "engine/platform/DataFolders.h"
#include "engine/prefs/Prefs.h"

namespace {

using engine::Prefs;

// What the store holds under one key, read through the public getters only: a getter of the
// stored type ignores its default, so two calls with different defaults tell presence apart.
struct Reading {
    bool present = false;
    bool isInt = false;
    int intValue = 0;
    bool isFloat = false;
    float floatValue = 0;
    bool isString = false;
    std::string stringValue;
};

Reading Read(const std::string& key) {
    Reading reading;
    reading.present = Prefs::HasKey(key);
    const int a = Prefs::GetInt(key, 1);
    reading.isInt = a == Prefs::GetInt(key, 2);
    reading.intValue = a;
    const float f = Prefs::GetFloat(key, 1.0f);
    const float g = Prefs::GetFloat(key, 2.0f);
    reading.isFloat = std::memcmp(&f, &g, sizeof f) == 0;
    reading.floatValue = f;
    const std::string s = Prefs::GetString(key, "\x01");
    reading.isString = s == Prefs::GetString(key, "\x02");
    reading.stringValue = s;
    return reading;
}

// A value is held under at most one type, and HasKey agrees with the getters.
void CheckConsistent(const Reading& reading) {
    const int types = int(reading.isInt) + int(reading.isFloat) + int(reading.isString);
    if (types > 1 || reading.present != (types == 1)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetEcho(false);  // every damaged file is reported; printing it would only slow the run
    engine::DataFolders::SetRoot(vexmoor::fuzz::ScratchFolder());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::filesystem::path file = Prefs::FilePath();
    std::filesystem::create_directories(file.parent_path());
    vexmoor::fuzz::WriteFile(file, bytes);
    Prefs::Reload();

    // The keys the file names: the store can only hold those.
    std::vector<std::string> keys;
    const nlohmann::json document = nlohmann::json::parse(bytes, nullptr, /*allow_exceptions=*/false);
    if (document.is_object())
        for (auto item = document.begin(); item != document.end(); ++item) keys.push_back(item.key());

    std::vector<Reading> before;
    for (const std::string& key : keys) {
        before.push_back(Read(key));
        CheckConsistent(before.back());
    }
    if (!Prefs::Save()) __builtin_trap();  // a scratch folder is always writable
    Prefs::Reload();
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const Reading& was = before[i];
        const Reading now = Read(keys[i]);
        CheckConsistent(now);
        if (now.present != was.present || now.isInt != was.isInt || now.isFloat != was.isFloat ||
            now.isString != was.isString)
            __builtin_trap();
        if (was.isInt && now.intValue != was.intValue) __builtin_trap();
        if (was.isFloat && std::memcmp(&now.floatValue, &was.floatValue, sizeof was.floatValue) != 0) __builtin_trap();
        if (was.isString && now.stringValue != was.stringValue) __builtin_trap();
    }
    return 0;
}
