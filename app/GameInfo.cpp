// The game's identity, shared by the executables and the tests.
namespace vexmoor {
extern const char* const GAME_NAME;
const char* const GAME_NAME = "Vexmoor";
}  // namespace vexmoor
