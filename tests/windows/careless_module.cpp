// A module linked the careless way: a second export beside the descriptor and
// the C++ runtime left in its DLLs. The table check must refuse it.
#include <string>

extern "C" {
__declspec(dllexport) int _mod_descrip = 0;
__declspec(dllexport) int countCharacters(const char* text) {
  return static_cast<int>(std::string(text).size());
}
}
