#pragma once
// The free-form line writer: the layout of every console echo line, notice and heading.

#include <initializer_list>
#include <string>
#include <string_view>

namespace driver {

/// One item of a free-form line: a text written as stored, or a single-precision number.
class FreeItem {
  public:
    FreeItem(std::string_view s) : is_text_(true), text_(s) {}
    FreeItem(const char* s) : is_text_(true), text_(s) {}
    FreeItem(const std::string& s) : is_text_(true), text_(s) {}
    FreeItem(float v) : is_text_(false), value_(v) {}
    FreeItem(double) = delete;  // console numbers are single precision

    bool is_text() const { return is_text_; }
    const std::string& text() const { return text_; }
    float value() const { return value_; }

  private:
    bool is_text_;
    std::string text_;
    float value_ = 0.0f;
};

/// The line(s) of one free-form output statement, each ending in "\n": a blank in column 1,
/// texts as stored, numbers as a blank and their field; continued on a new line (again
/// starting with a blank) where a line would pass column 80.
std::string freeform_line(std::initializer_list<FreeItem> items);

}  // namespace driver
