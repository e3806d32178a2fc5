// The Ogg Vorbis decoder's implementation, compiled once. Built without
// warnings (CMakeLists.txt): they are about its own code, not ours.
#define STB_VORBIS_NO_STDIO
#define STB_VORBIS_NO_PUSHDATA_API
#include <stb_vorbis.h>
