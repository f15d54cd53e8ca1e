// A printer document's header box becomes the union of its pages' boxes,
// every other byte as it was.
#include "platform/DocumentComments.h"

#include <gtest/gtest.h>

#include <string>

using platform::withDocumentBox;

namespace {

// Builds both the input and the expected output, so the two differ in the header box alone and a
// change to any other byte fails the comparison.
std::string document(const std::string& headerBox, const std::string& pages) {
    return "%!PS-Adobe-3.0\n%%BoundingBox: " + headerBox + "\n%%Pages: 3\n%%EndComments\n" + pages +
           "%%EOF\n";
}

} // namespace

// The union takes the smallest left and bottom and the largest right and top. For the three pages,
// left is the least of 10, -5 and 40, and top the greatest of 400, 800 and 100.
TEST(DocumentBox, IsTheUnionOfThePagesBoxes) {
    struct Case {
        const char* what;
        std::string pages;
        const char* box; // the header's box afterwards
    };
    const Case cases[] = {
        {"three pages",
         "%%Page: 1 1\n%%PageBoundingBox: 10 20 300 400\nq\n%%Page: 2 2\n%%PageBoundingBox: -5 30 "
         "200 "
         "800\nQ\n%%Page: 3 3\n%%PageBoundingBox: 40 -7 310 100\n",
         "-5 -7 310 800"},
        {"no page box", "%%Page: 1 1\nq\n", "0 0 595 842"},
        {"a box that reads no numbers is passed over",
         "%%PageBoundingBox: (atend)\n%%PageBoundingBox: 1 2 3\n%%PageBoundingBox: 7 8 9 10\n",
         "7 8 9 10"},
        {"numbers apart by any white space", "%%PageBoundingBox:  +1\t2\n3 -4\n", "1 2 3 -4"},
        {"a box that is not a comment of its own", "x%%PageBoundingBox: 1 2 3 4\n", "0 0 595 842"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(withDocumentBox(document("0 0 595 842", c.pages)), document(c.box, c.pages))
            << c.what;
}

// The extremes lie on different pages: page % 50 falls to 0, 100 - page % 70 to 31, and 500 + page
// % 33 rises to 532.
TEST(DocumentBox, OfManyPagesHoldsThemAll) {
    std::string pages;
    for (int page = 1; page <= 20000; ++page)
        pages += "%%Page: " + std::to_string(page) +
                 "\n%%PageBoundingBox: " + std::to_string(page % 50) + " " +
                 std::to_string(100 - page % 70) + " " + std::to_string(500 + page % 33) +
                 " 700\nshowpage\n";
    EXPECT_EQ(withDocumentBox(document("0 0 1 1", pages)), document("0 31 532 700", pages));
}

// The page box here is readable, yet no header box is inserted for it: only an existing one is
// rewritten.
TEST(DocumentBox, WithoutAHeaderBoxTheDocumentStays) {
    const std::string text = "%!PS-Adobe-3.0\n%%EndComments\n%%PageBoundingBox: 1 2 3 4\n";
    EXPECT_EQ(withDocumentBox(text), text);
}
