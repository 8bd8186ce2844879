// The property-list reader keeps every kind of value the format has, dates and data included,
// and names the file and line of what it refuses.
#include <gtest/gtest.h>

#include "engine/2d/PropertyList.h"

using engine::parsePropertyListData;
using engine::PlistValue;

TEST(PropertyList, DatesAndDataAreKeptWithTheRestOfTheFile) {
    const std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<plist version=\"1.0\">\n"
        "<dict>\n"
        "  <key>created</key><date>2024-05-01T12:30:00Z</date>\n"
        "  <key>icon</key><data>\n"
        "    AAEC/3pv\n"
        "    cg==\n"
        "  </data>\n"
        "  <key>empty</key><data></data>\n"
        "  <key>frames</key><array><string>ball.png</string><integer>7</integer></array>\n"
        "</dict>\n"
        "</plist>\n";
    PlistValue root;
    ASSERT_TRUE(parsePropertyListData(xml, "other program.plist", root));
    // ASSERT rather than EXPECT, since the look-ups below dereference what they find.
    ASSERT_EQ(root.dict.size(), 4u);

    const PlistValue* created = root.find("created");
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->type, PlistValue::Type::DATE);
    EXPECT_EQ(created->string, "2024-05-01T12:30:00Z");
    EXPECT_EQ(created->line, 4);

    const PlistValue* icon = root.find("icon");
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->type, PlistValue::Type::DATA);
    // AAEC decodes to 00 01 02, /3pv to ff z o and cg== to r, across the line break and
    // indentation. The length 7 is spelled out because the leading zero byte would otherwise end
    // the literal at once.
    EXPECT_EQ(icon->string, std::string("\x00\x01\x02\xffzor", 7));

    const PlistValue* empty = root.find("empty");
    ASSERT_NE(empty, nullptr);
    // An element without text still gives an entry of type DATA, so find returns it instead of
    // null.
    EXPECT_EQ(empty->type, PlistValue::Type::DATA);
    EXPECT_EQ(empty->string, "");

    const PlistValue* frames = root.find("frames");
    ASSERT_NE(frames, nullptr);
    ASSERT_EQ(frames->array.size(), 2u);
    EXPECT_EQ(frames->array[0].string, "ball.png");
    EXPECT_EQ(frames->array[1].number, 7);
}

TEST(PropertyList, DataThatIsNoBase64IsRefusedWithItsLine) {
    // A character outside the alphabet, text going on after the padding, and bytes above 0x7f.
    for (const char* data : {"AB*C", "AA==AA", "\xc3\xa9t\xc3\xa9"}) {
        const std::string xml =
            std::string("<plist><dict>\n<key>k</key>\n<data>") + data + "</data>\n</dict></plist>";
        PlistValue root;
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(parsePropertyListData(xml, "bad data.plist", root)) << data;
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("bad data.plist, line 3: <data> holds no base64 text"),
                  std::string::npos)
            << err;
    }
}
