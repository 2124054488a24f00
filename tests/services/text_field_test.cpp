/*
 * Runs trimmedText over a table: the blanks the caller names go from both ends, inner ones stay,
 * and text of nothing but blanks becomes empty.
 */
#include "services/text_field.h"

#include <gtest/gtest.h>

using namespace brindlex;

namespace {

TEST(TextField, TrimmedTextLosesOnlyItsBlanksAtEitherEnd) {
    struct Case {
        std::string_view text, blanks, trimmed;
    } cases[] = {
        {"  To = x \t\r", " \t\r", "To = x"},
        {"\tkept\t", " ", "\tkept\t"},
        {" \t \r", " \t\r", ""},
        {"", " ", ""},
        {"x", " ", "x"},
    };
    for (const Case& c : cases) EXPECT_EQ(trimmedText(c.text, c.blanks), c.trimmed) << c.text;
}

}  // namespace
