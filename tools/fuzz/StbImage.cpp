// The image decoder behind Texture::Load, built into the image fuzz target from the header the
// system library is made from, with the fuzz build's coverage and sanitizers: the target's own
// definitions take the place of the library's, so the engine's calls reach this copy and the
// fuzzer can steer inside the decoder instead of seeing it as one opaque call.
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
