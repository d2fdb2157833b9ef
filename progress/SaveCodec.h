#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vexmoor {

class GameData;

// The bytes of the save file: the save record as JSON inside an envelope with a format tag, a
// version and a checksum of the record,
//   {"format":"vexmoor-save","version":1,"checksum":"<16 hex digits>","record":{...}}
// The record holds GameData's fields in their declared order, nested records and lists inside
// their owner. An absent text is null (distinct from ""), absent statistics are null, and floats
// that JSON cannot hold are the strings "NaN", "Infinity", "-Infinity". The checksum is 64-bit
// FNV-1a over the record's compact JSON text: it catches changed bytes that still parse.
//
// Pure: no files, no logging, no save record touched.
class SaveCodec {
public:
    SaveCodec() = delete;

    static constexpr std::string_view FORMAT_TAG = "vexmoor-save";
    static constexpr int VERSION = 1;

    enum class Verdict {
        Good,     // a whole record of our format
        Foreign,  // not a save file of this game: treated like no file at all
        Damaged,  // one of ours, cut short or changed: worth keeping and recovering
    };

    struct Reading {
        Verdict verdict = Verdict::Foreign;
        std::unique_ptr<GameData> record;  // set when Good
        std::string fault;                 // why it is not Good, with the JSON location where known
        // When Good: values no play could have made, each mended (negative coins to 0, stars to
        // 0-3, a finish time that is no time to none, a frontier past the results back to them,
        // an unknown quality level to "not measured") or its entry dropped (a skin of no kind, a
        // result for a locked level), as "<JSON location>: what was done".
        std::vector<std::string> repairs;
    };

    [[nodiscard]] static std::string Encode(const GameData& record);

    // The envelope's checksum of a record's compact JSON text: 16 lowercase hex digits.
    [[nodiscard]] static std::string ChecksumOf(std::string_view recordText);

    // Never throws, whatever the bytes. A file counts as ours when it carries our tag or the
    // envelope's checksum key, or is empty or a cut-off start of our envelope, so that one lost
    // or changed byte never makes our own file look foreign (a foreign file is overwritten).
    [[nodiscard]] static Reading Decode(std::string_view bytes);
};

}  // namespace vexmoor
