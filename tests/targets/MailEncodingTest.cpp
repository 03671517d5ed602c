// The mail encodings, addresses and message forms, free of the system.
#include "targets/MailEncoding.h"
#include "targets/SMTPAddress.h"
#include "targets/SMTPMessage.h"
#include "targets/SmtpReply.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace mail_encoding;

TEST(QuotedPrintable, EncodesWhatIsNotPrintableAndKeepsLinesShort)
{
    struct Case {
        const char* name;
        std::string in;
        std::string out;
    };
    // A blank or tab right before a line end, or at the very end, is encoded (=20, =09), while
    // inner blanks stay; a lone "." stays, because dot-stuffing is a separate step. Worked breaks:
    // 70 'a', a blank and 10 'b' make 81 characters, so the break falls after the blank; 80 'x'
    // give 75 plus "=" for 76; 74 'x' and a high byte would need 77, so the whole "=E9" moves to
    // the next line.
    const Case cases[] = {
        {"printable", "Hello, world!", "Hello, world!"},
        {"equals and high bytes", "a=b \xC3\xA9", "a=3Db =C3=A9"},
        {"line ends kept", "one\r\ntwo", "one\r\ntwo"},
        {"blank before line end", "end \r\nnext\t", "end=20\r\nnext=09"},
        {"control", std::string("\x01\x7F", 2), "=01=7F"},
        {"dot line stays for dot-stuffing", ".\r\n", ".\r\n"},
        {"long line broken after a blank", std::string(70, 'a') + " bbbbbbbbbb",
         std::string(70, 'a') + " =\r\nbbbbbbbbbb"},
        {"long word broken hard", std::string(80, 'x'), std::string(75, 'x') + "=\r\n" + std::string(5, 'x')},
        {"triplet never split", std::string(74, 'x') + "\xE9", std::string(74, 'x') + "=\r\n=E9"},
    };
    for (const Case& c : cases) {
        const std::string encoded = QuotedPrintable(c.in);
        EXPECT_EQ(encoded, c.out) << c.name;
        // Walks the encoded text between CRLF pairs and checks that each line, soft-break "="
        // included, is at most 76 characters; the last line has no CRLF and ends at the string's
        // end.
        size_t start = 0;
        while (start <= encoded.size()) {
            const size_t end = encoded.find("\r\n", start);
            const size_t length = (end == std::string::npos ? encoded.size() : end) - start;
            EXPECT_LE(length, 76u) << c.name;
            if (end == std::string::npos)
                break;
            start = end + 2;
        }
    }
}

TEST(MailHeaders, EncodedWordsAndSingleLineValues)
{
    // ASCII text passes unchanged; anything else becomes one encoded word in the named charset,
    // where a blank turns into "_" and a literal "_" and "?" are escaped as =5F and =3F.
    EXPECT_EQ(HeaderText(L"Jos\u00E9", L"iso-8859-1"), "=?iso-8859-1?Q?Jos=E9?=");
    EXPECT_EQ(HeaderText(L"Gr\u00FC\u00DFe an_alle?", L"utf-8"), "=?utf-8?Q?Gr=C3=BC=C3=9Fe_an=5Falle=3F?=");
    EXPECT_EQ(HeaderText(L"plain text", L"utf-8"), "plain text");
    // A line break in a value cannot start a header of its own.
    EXPECT_EQ(HeaderText(L"Hi\r\nBcc: victim@example.org", L"utf-8"), "Hi  Bcc: victim@example.org");
    // The same two blanks show as "__" when the value needs encoding.
    EXPECT_EQ(HeaderText(L"\u00E9\r\nBcc: x", L"utf-8"), "=?utf-8?Q?=C3=A9__Bcc:_x?=");
    EXPECT_EQ((CSMTPAddress{L"Jos\u00E9", L"jose@example.org"}).ToHeader(L"iso-8859-1"),
              "=?iso-8859-1?Q?Jos=E9?= <jose@example.org>");
    // A character the charset lacks becomes "?", while é becomes its single byte.
    EXPECT_EQ(CharsetBytes(L"\u20AC\u00E9", L"iso-8859-1"), "?\xE9");
}

TEST(MailHeaders, DateInEnglishWithTheZoneOffset)
{
    const DateFields date{2026, 12, 12, 6, 9, 5, 0};
    // The offset in minutes becomes a signed hhmm: 60 gives +0100, 330 gives +0530 and -210 gives
    // -0330; the time shown is not shifted.
    EXPECT_EQ(FormatDate(date, 60), "Sat, 12 Dec 2026 09:05:00 +0100");
    EXPECT_EQ(FormatDate(date, 330), "Sat, 12 Dec 2026 09:05:00 +0530");
    EXPECT_EQ(FormatDate(date, -210), "Sat, 12 Dec 2026 09:05:00 -0330");
    EXPECT_EQ(FormatDate({2027, 1, 3, 0, 23, 59, 59}, 0), "Sun, 03 Jan 2027 23:59:59 +0000");
}

TEST(DotStuffing, EveryLineStartingWithADotGetsASecond)
{
    // Only a dot at the start of a line is doubled, so "c.d" stays and ".." becomes "...".
    EXPECT_EQ(DotStuff(".\r\n"), "..\r\n");
    EXPECT_EQ(DotStuff("a\r\n.b\r\n..\r\nc.d"), "a\r\n..b\r\n...\r\nc.d");
    // A lone CR and a lone LF each become CRLF, and an existing CRLF stays a single one.
    EXPECT_EQ(NormaliseLineEnds(L"a\rb\nc\r\nd"), L"a\r\nb\r\nc\r\nd");
}

TEST(SMTPAddress, ParsesRecipientsAsTyped)
{
    struct Case {
        const wchar_t* text;
        bool ok;
        const wchar_t* name;
        const wchar_t* address;
    };
    // Outer blanks are trimmed and a display name is split from a bracketed address; unbalanced
    // brackets, a missing "@", a blank in the address, a "+" and empty text are rejected.
    const Case cases[] = {
        {L"  Ann Lee <ann.lee@example.org> ", true, L"Ann Lee", L"ann.lee@example.org"},
        {L"bob_1-x@example.org", true, L"", L"bob_1-x@example.org"},
        {L"<c@example.org>", true, L"", L"c@example.org"},
        {L"Ann <ann@example.org", false, L"", L""},
        {L"Ann > ann@example.org <", false, L"", L""},
        {L"no-at.example.org", false, L"", L""},
        {L"a b@example.org", false, L"", L""},
        {L"a+b@example.org", false, L"", L""},
        {L"", false, L"", L""},
    };
    for (const Case& c : cases) {
        const auto parsed = CSMTPAddress::Parse(c.text);
        ASSERT_EQ(parsed.has_value(), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(parsed->name, c.name) << c.text;
            EXPECT_EQ(parsed->address, c.address) << c.text;
        }
    }
    EXPECT_EQ((CSMTPAddress{L"Ann", L"a@example.org"}).ToText(), L"Ann <a@example.org>");
    EXPECT_EQ((CSMTPAddress{L"", L"a@example.org"}).ToText(), L"a@example.org");

    // IsSendable accepts the "+" that Parse refuses, and rejects a line break, a blank, an empty
    // local part or domain, a missing "@" and a non-ASCII character in the domain.
    EXPECT_TRUE(CSMTPAddress::IsSendable(L"a+tag@example.org"));
    for (const wchar_t* bad : {L"a@example.org>\r\nRCPT TO:<b@example.org", L"a b@example.org", L"@example.org",
                               L"a@", L"noat", L"a@ex\u00E9.org"})
        EXPECT_FALSE(CSMTPAddress::IsSendable(bad)) << bad;
}

TEST(SMTPMessage, PlainAndAlternativeForms)
{
    CSMTPMessage plain;
    plain.SetFrom({L"Sender", L"s@example.org"});
    plain.AddTo({L"", L"a@example.org"});
    plain.AddTo({L"B", L"b@example.org"});
    // The Bcc address stays out of the header but is counted among the three recipients below.
    plain.AddBcc({L"", L"hidden@example.org"});
    plain.SetSubject(L"Subject");
    plain.SetMime();
    // The body's LF line ends become CRLF in the content, and the "." line is not doubled here,
    // because dot-stuffing happens separately.
    plain.GetRoot().SetText(L"line\n.\nend");
    const std::string header = plain.GetHeader("DATE");
    EXPECT_EQ(header,
              "From: Sender <s@example.org>\r\nTo: a@example.org, B <b@example.org>\r\nSubject: Subject\r\n"
              "Date: DATE\r\nX-Mailer: Quorvex\r\nMIME-Version: 1.0\r\nContent-Type: text/plain; charset=utf-8\r\n"
              "Content-Transfer-Encoding: quoted-printable\r\n");
    EXPECT_EQ(plain.GetContent("DATE"), header + "\r\nline\r\n.\r\nend");
    EXPECT_EQ(plain.GetRecipients().size(), 3u);

    CSMTPMessage alternative;
    alternative.SetMime();
    alternative.SetText(L"plain");
    // Adding an HTML alternative turns the root into multipart/alternative, with the plain text
    // first and the HTML second.
    alternative.AddHtmlAlternative(L"<p>html</p>", L"");
    const CSMTPBodyPart& root = alternative.GetRoot();
    EXPECT_EQ(root.contentType, L"multipart/alternative");
    ASSERT_EQ(root.GetChildren().size(), 2u);
    EXPECT_EQ(root.GetChildren()[0]->contentType, L"text/plain");
    EXPECT_EQ(root.GetChildren()[1]->contentType, L"text/html");
    const std::string content = alternative.GetContent("DATE");
    // The boundary named in the header must also close the body in its trailing "--" form.
    EXPECT_NE(content.find("boundary=\"" + root.GetBoundary() + "\""), std::string::npos);
    EXPECT_NE(content.find("\r\n--" + root.GetBoundary() + "--"), std::string::npos);
    EXPECT_EQ(content.find("Content-Transfer-Encoding: quoted-printable\r\nReply"), std::string::npos);

    // A header line containing CRLF is refused, so it cannot add a second header; a single line is
    // accepted and then appears in the header.
    EXPECT_FALSE(alternative.AddHeaderLine(L"X-A: 1\r\nBcc: x@example.org"));
    EXPECT_TRUE(alternative.AddHeaderLine(L"X-A: 1"));
    EXPECT_NE(alternative.GetHeader("D").find("\r\nX-A: 1\r\n"), std::string::npos);
}

TEST(SmtpReply, FinalLinesAndExtensions)
{
    // A code is given only for a final line: three digits, not all zero, followed by a space;
    // "250-" marks a continuation line, and a bare "250" gives nothing.
    EXPECT_EQ(smtp_reply::FinalLineCode("250 OK\r\n"), 250);
    EXPECT_EQ(smtp_reply::FinalLineCode("250-more"), std::nullopt);
    EXPECT_EQ(smtp_reply::FinalLineCode("000 zero"), std::nullopt);
    EXPECT_EQ(smtp_reply::FinalLineCode("2x0 bad"), std::nullopt);
    EXPECT_EQ(smtp_reply::FinalLineCode("250"), std::nullopt);

    const auto extensions = smtp_reply::ParseExtensions(
        "250-mail.example.org Hello\r\n250-AUTH LOGIN cram-md5\r\n250-AUTH=PLAIN\r\n250-STARTTLS\r\n250 SIZE 1000\r\n");
    EXPECT_TRUE(extensions.startTls);
    // Mechanisms are matched case-insensitively from both the "AUTH " and the "AUTH=" forms; SIZE
    // is an extension, not a mechanism, so it is not offered.
    EXPECT_TRUE(extensions.Offers("CRAM-MD5"));
    EXPECT_TRUE(extensions.Offers("PLAIN"));
    EXPECT_TRUE(extensions.Offers("login"));
    EXPECT_FALSE(extensions.Offers("SIZE"));
    // The greeting line names the server, whatever its words.
    EXPECT_FALSE(smtp_reply::ParseExtensions("250 STARTTLS.example.org\r\n").startTls);
    // The text after the code of the last line is returned, without its line end.
    EXPECT_EQ(smtp_reply::LastLineText("334-x\r\n334 Y2hhbA==\r\n"), "Y2hhbA==");
}

}  // namespace
