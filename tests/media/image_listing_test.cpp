#include <gtest/gtest.h>

#include <filesystem>

#include "media/image_listing.h"
#include "support/temp_dir.h"

namespace velmora {
namespace {

// Names the natural order cannot tell apart are ordered by their bytes, so that a folder lists
// alike however its directory happens to return the names.
TEST(ImageListingTest, ListsTheImagesInNaturalOrderWithTiesByTheirBytes) {
    testing::TempDir dir;
    for (const char* name : {"a.png", "10.png", "A.png", "a1.png", "B.jpg", "9.PNG", "a01.png"})
        dir.write(std::string("shots/") + name, "pixels");
    dir.write("shots/notes.txt", "not an image");
    dir.write("shots/x.sr", "too short a name");
    std::filesystem::create_directory(dir.path() / "shots" / "dir.png");

    const ImageListing listing = list_image_folder(dir.file("shots"));
    EXPECT_TRUE(listing.complete);
    EXPECT_EQ(listing.names, (std::vector<std::string>{"9.PNG", "10.png", "a01.png", "a1.png",
                                                       "A.png", "a.png", "B.jpg"}));
}

TEST(ImageListingTest, AFolderThatCannotBeReadIsIncomplete) {
    testing::TempDir dir;
    const ImageListing missing = list_image_folder(dir.file("absent"));
    EXPECT_FALSE(missing.complete);
    EXPECT_TRUE(missing.names.empty());

    dir.write("empty/readme.txt", "text");
    const ImageListing empty = list_image_folder(dir.file("empty"));
    EXPECT_TRUE(empty.complete);
    EXPECT_TRUE(empty.names.empty());
}

TEST(ImageListingTest, TheOrderIsStrict) {
    for (const auto& [a, b] : {std::pair{"a1.png", "a01.png"}, std::pair{"A.png", "a.png"},
                               std::pair{"9.png", "10.png"}, std::pair{"x.png", "x.png"}}) {
        SCOPED_TRACE(std::string(a) + " " + b);
        EXPECT_FALSE(image_order_less(a, b) && image_order_less(b, a));
        EXPECT_EQ(image_order_less(a, b) || image_order_less(b, a), std::string(a) != b);
    }
}

}  // namespace
}  // namespace velmora
