// The code library's windows and what they share, as the program holds them.
#pragma once

#include <functional>
#include <string>

#include "codelib/ApiCons.h"
#include "codelib/CodeStore.h"
#include "codelib/Codelib.h"
#include "codelib/Codelist.h"

namespace tovik {

class CodeLibrary {
 public:
  // `data_directory` gives the library's folder (ending in a backslash),
  // `program_directory` that of the API reference files (no trailing
  // backslash); both are asked when a window loads.
  CodeLibrary(Platform& platform, Form& wait_window, std::function<std::string()> data_directory,
              std::function<std::string()> program_directory)
      : api_cons_(platform, wait_window, state_, std::move(program_directory)),
        codelist_(platform, wait_window, state_, codelib_),
        codelib_(platform, wait_window, state_, codelist_, api_cons_, std::move(data_directory)) {}

  Codelib& codelib() { return codelib_; }
  Codelist& codelist() { return codelist_; }
  ApiCons& api_cons() { return api_cons_; }
  CodeLibraryState& state() { return state_; }

 private:
  CodeLibraryState state_;
  ApiCons api_cons_;
  Codelist codelist_;  // refers to codelib_, which it does not use while being made
  Codelib codelib_;
};

}  // namespace tovik
