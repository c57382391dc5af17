// The loaded forms of the program, in the order they were loaded.
//
// A form registers itself when its window is created (Form::Load) and leaves
// when it is destroyed (Form::Unload or its destructor). The registry owns
// nothing: it only lets the closing sequence reach every loaded window,
// including ones that no list elsewhere names.
#pragma once

#include <algorithm>
#include <vector>

namespace tovik {

class Form;

class FormRegistry {
 public:
  void Add(Form* form) {
    if (std::find(forms_.begin(), forms_.end(), form) == forms_.end()) forms_.push_back(form);
  }
  void Remove(Form* form) { forms_.erase(std::remove(forms_.begin(), forms_.end(), form), forms_.end()); }
  bool Contains(const Form* form) const {
    return std::find(forms_.begin(), forms_.end(), form) != forms_.end();
  }
  // A copy, newest first, so a caller may unload forms while it walks it.
  std::vector<Form*> NewestFirst() const { return {forms_.rbegin(), forms_.rend()}; }
  std::size_t size() const { return forms_.size(); }

 private:
  std::vector<Form*> forms_;
};

}  // namespace tovik
