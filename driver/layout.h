#pragma once
// The report layout writer: renders one report statement from its layout string, such as
// "(1X,5(F7.0,3X))", and the values it consumes in order.

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace driver {

/// One value of a report statement. Its kind fixes how many significant digits a number
/// carries (7 single, 16 double); a blank value writes its field as blanks.
class Value {
  public:
    enum class Kind { Single, Double, Integer, Text, Blank };

    Value(float v) : kind_(Kind::Single), number_(double(v)) {}
    Value(double v) : kind_(Kind::Double), number_(v) {}
    Value(int v) : kind_(Kind::Integer), integer_(v) {}
    Value(std::string_view s) : kind_(Kind::Text), text_(s) {}
    Value(const char* s) : kind_(Kind::Text), text_(s) {}
    Value(const std::string& s) : kind_(Kind::Text), text_(s) {}
    /// A field with no value to show: written as blanks of the field's width.
    static Value blank() { return Value(Kind::Blank); }

    Kind kind() const { return kind_; }
    double number() const { return number_; }
    long long integer() const { return integer_; }
    const std::string& text() const { return text_; }

  private:
    explicit Value(Kind k) : kind_(k) {}
    Kind kind_;
    double number_ = 0.0;
    long long integer_ = 0;
    std::string text_;
};

/// Renders one statement: the lines it writes, each ending in "\n". Throws
/// std::invalid_argument for a malformed layout.
std::string write_layout(std::string_view layout, std::span<const Value> values);
std::string write_layout(std::string_view layout, std::initializer_list<Value> values = {});
/// Renders one statement at the end of `out`; a malformed layout throws before anything is
/// written.
void append_layout(std::string& out, std::string_view layout, std::span<const Value> values);

}  // namespace driver
