// libFuzzer target for the save-file reader: any bytes a disk can hand back (cut short, changed,
// another program's file) must decode without crashing, hanging or throwing, into exactly one of
// good, foreign or damaged; a good record must write back to bytes that decode to the same record.
//
// The input is read twice: as a whole file, and as the record inside our envelope with a
// matching checksum, so that the record's own checks are reached by more than one input in 2^64.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "progress/GameData.h"
#include "progress/SaveCodec.h"

namespace {

void Check(std::string_view bytes) {
    using vexmoor::SaveCodec;
    const SaveCodec::Reading reading = SaveCodec::Decode(bytes);
    if (reading.verdict == SaveCodec::Verdict::Good) {
        if (reading.record == nullptr) __builtin_trap();
        const std::string written = SaveCodec::Encode(*reading.record);
        const SaveCodec::Reading again = SaveCodec::Decode(written);
        if (again.verdict != SaveCodec::Verdict::Good || SaveCodec::Encode(*again.record) != written) __builtin_trap();
    } else if (reading.record != nullptr || reading.fault.empty()) {
        __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    Check(bytes);
    const std::string enveloped = R"({"format":"vexmoor-save","version":1,"checksum":")" +
                                  vexmoor::SaveCodec::ChecksumOf(bytes) + R"(","record":)" + std::string(bytes) + "}";
    Check(enveloped);
    return 0;
}
