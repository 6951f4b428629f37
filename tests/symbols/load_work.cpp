// A library that does work when it is loaded: a global with a constructor.
#include <string>

std::string g_loaded(40, 'x');

const char* LoadedText() { return g_loaded.c_str(); }
