// The property-list reader keeps every kind of value the format has, dates and data included,
// and names the file and line of what it refuses.
#include <gtest/gtest.h>

#include "engine/2d/PropertyList.h"

using engine::parsePropertyListData;
using engine::PlistValue;

// Element names, line numbers and decoded bytes are all checked against one small file; the
// expected line counts from 1 at the XML declaration.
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
    // ASSERT rather than EXPECT where later lines depend on the result: a failed look-up ends the
    // test here instead of dereferencing a null pointer below.
    ASSERT_EQ(root.dict.size(), 4u);

    const PlistValue* created = root.find("created");
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->type, PlistValue::Type::DATE);
    // A date comes back as the text between its tags, not converted to a time value.
    EXPECT_EQ(created->string, "2024-05-01T12:30:00Z");
    EXPECT_EQ(created->line, 4);

    const PlistValue* icon = root.find("icon");
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->type, PlistValue::Type::DATA);
    // The base64 runs over two indented lines, so white space inside it must be skipped. AAEC
    // gives 00 01 02, /3pv gives ff 'z' 'o', and cg== gives the single byte 'r': seven bytes. The
    // explicit length is needed because the first byte is zero and would end a C string at once.
    EXPECT_EQ(icon->string, std::string("\x00\x01\x02\xffzor", 7));

    // An empty element still makes an entry of type DATA, so it can be told from a key that is
    // absent.
    const PlistValue* empty = root.find("empty");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->type, PlistValue::Type::DATA);
    EXPECT_EQ(empty->string, "");

    const PlistValue* frames = root.find("frames");
    ASSERT_NE(frames, nullptr);
    ASSERT_EQ(frames->array.size(), 2u);
    EXPECT_EQ(frames->array[0].string, "ball.png");
    EXPECT_EQ(frames->array[1].number, 7);
}

TEST(PropertyList, DataThatIsNoBase64IsRefusedWithItsLine) {
    // In turn: a character outside the base64 alphabet, more text after the padding, and bytes
    // above 127, which are negative where char is signed.
    for (const char* data : {"AB*C", "AA==AA", "\xc3\xa9t\xc3\xa9"}) {
        const std::string xml =
            std::string("<plist><dict>\n<key>k</key>\n<data>") + data + "</data>\n</dict></plist>";
        PlistValue root;
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(parsePropertyListData(xml, "bad data.plist", root)) << data;
        // Ends the capture started before the parse. Only one stderr capture can be active at a
        // time, so each pass has to reach this call; the check above is therefore an EXPECT, which
        // does not leave the loop.
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("bad data.plist, line 3: <data> holds no base64 text"),
                  std::string::npos)
            << err;
    }
}

// The reader's XML: the parts of the language that property lists written by other programs
// use come back as text; what is not well-formed is refused with its line.
TEST(PropertyList, TheXmlOfOtherProgramsIsRead) {
    const std::string xml =
        "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<!-- written by another program -->\n"
        "<plist version='1.0'>\n"
        "<dict>\n"
        "  <key>a &amp; b</key><string>&lt;&#65;&#x42;&quot;&apos;&gt; &#xE9;&#x1F600;</string>\n"
        "  <key>raw</key><string><![CDATA[<not> & markup]]></string>\n"
        "  <key>empty</key><string/>\n"
        "  <!-- between entries -->\n"
        "  <key>yes</key><true/>\n"
        "</dict>\n"
        "</plist>\n"
        "<!-- after the root -->\n";
    PlistValue root;
    ASSERT_TRUE(parsePropertyListData(xml, "other.plist", root));
    ASSERT_EQ(root.dict.size(), 4u);
    EXPECT_EQ(root.dict[0].first, "a & b");
    // Decimal and hexadecimal references both become UTF-8: &#65; is A, &#x42; is B, &#xE9; takes
    // two bytes and &#x1F600;, beyond 16 bits, takes four.
    EXPECT_EQ(root.dict[0].second.string, "<AB\"'> \xC3\xA9\xF0\x9F\x98\x80");
    EXPECT_EQ(root.dict[0].second.line, 6);
    EXPECT_EQ(root.find("raw")->string, "<not> & markup");
    EXPECT_EQ(root.find("empty")->type, PlistValue::Type::STRING);
    EXPECT_EQ(root.find("empty")->string, "");
    EXPECT_TRUE(root.find("yes")->boolean);
    EXPECT_EQ(root.find("yes")->line, 10);
}

TEST(PropertyList, XmlThatIsNotWellFormedIsRefusedWithItsLine) {
    const struct {
        const char* xml;
        // What must follow the file name and comma on stderr. The last case is well-formed XML
        // without a value, so its message lacks the "not well-formed" part.
        const char* message;
    } cases[] = {
        {"", "line 1: not well-formed XML: no root element"},
        {"<plist>\n<dict>\n</plist>", "line 3: not well-formed XML: </plist> closes <dict>"},
        {"<plist><dict>\n<key>k</key><string>x",
         "line 2: not well-formed XML: <string> is not closed"},
        {"<plist>\n<string>a &nbsp; b</string></plist>",
         "line 2: not well-formed XML: unknown entity &nbsp;"},
        {"<plist><string>&#0;</string></plist>",
         "line 1: not well-formed XML: bad character reference &#0;"},
        {"<plist><string>&#xD800;</string></plist>",
         "line 1: not well-formed XML: bad character reference &#xD800;"},
        {"<plist><string>a & b</string></plist>",
         "line 1: not well-formed XML: '&' that starts no entity reference"},
        {"<plist version=1.0/>",
         "line 1: not well-formed XML: the value of attribute version is not quoted"},
        {"<plist a=\"1\"b=\"2\"/>",
         "line 1: not well-formed XML: white space was expected between attributes"},
        {"<plist/>\n<plist/>", "line 2: not well-formed XML: text after the root element"},
        {"<plist><!-- never closed </plist>", "line 1: not well-formed XML: unterminated comment"},
        {"<plist><![CDATA[ never closed </plist>",
         "line 1: not well-formed XML: unterminated CDATA section"},
        {"<plist></plist>", "line 1: <plist> holds no value"},
    };
    for (const auto& c : cases) {
        PlistValue root;
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(parsePropertyListData(c.xml, "bad.plist", root)) << c.xml;
        const std::string err = ::testing::internal::GetCapturedStderr();
        // Searches for a substring, so other output around the message does not matter.
        EXPECT_NE(err.find(std::string("bad.plist, ") + c.message), std::string::npos)
            << c.xml << "\n"
            << err;
    }
}

TEST(PropertyList, DeepNestingIsRefusedBeforeTheStackRunsOut) {
    std::string xml;
    // No element is ever closed, yet the message expected below is about depth and not about an
    // unclosed element: the limit has to stop the parse before the input ends.
    for (int i = 0; i < 100000; ++i) xml += "<array>";
    PlistValue root;
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(parsePropertyListData(xml, "deep.plist", root));
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("elements nested too deep"), std::string::npos) << err;
}
