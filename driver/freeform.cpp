/*
 * Builds the lines of one free-form statement in `line` and moves each finished one to `out`.
 * Texts are split wherever column 80 falls, while a number's field moves to the next line whole.
 */
#include "driver/freeform.h"

#include "driver/numfmt.h"

namespace driver {

namespace {
constexpr std::size_t kLineWidth = 80;
}

std::string freeform_line(std::initializer_list<FreeItem> items) {
    std::string out;
    std::string line = " ";
    auto new_line = [&] {
        out += line;
        out += '\n';
        line = " ";
    };
    for (const FreeItem& item : items) {
        if (item.is_text()) {
            std::string_view t = item.text();
            // A text of 100 characters on a fresh line puts 79 after the leading blank and 21 on
            // the next line.
            while (line.size() + t.size() > kLineWidth) {
                std::size_t room = kLineWidth - line.size();
                if (room == 0) {
                    new_line();
                    continue;
                }
                line.append(t.substr(0, room));
                t.remove_prefix(room);
                new_line();
            }
            line.append(t);
        } else {
            std::string field = " " + format_freeform(item.value());
            // A line holding only its leading blank is not ended, which would leave an empty line.
            if (line.size() + field.size() > kLineWidth && line.size() > 1) new_line();
            line += field;
        }
    }
    out += line;
    out += '\n';
    return out;
}

}  // namespace driver
