/*
 * Splits SMTP reply text into lines and words, and reads whole replies off a connection. Read
 * appends one piece after another from the line reader until a whole line passes FinalLineCode. A
 * multi-line reply therefore arrives as one string, and its last line carries the code.
 * ParseExtensions and LastLineText take that string apart through Lines, which yields views into
 * it, so the reply must outlive what they return. Words upper-cases every token, so EHLO keywords
 * and AUTH methods compare in capitals.
 */
#include "targets/SmtpReply.h"

#include <algorithm>
#include <cctype>

namespace smtp_reply {

namespace {

std::string Upper(std::string_view text)
{
    // The copy is changed in place. Each byte goes through unsigned char because toupper on a
    // negative char value is undefined.
    std::string upper(text);
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return upper;
}

std::string_view StripLineEnd(std::string_view line)
{
    // Drops the whole run of trailing CR and LF characters, so "250 OK\r\n" and "250 OK" give the
    // same view.
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.remove_suffix(1);
    return line;
}

std::vector<std::string_view> Lines(std::string_view reply)
{
    std::vector<std::string_view> lines;
    // Splits on LF only; a CR before it is stripped. A final LF leaves reply empty and ends the
    // loop, so "250-a\r\n250 b\r\n" gives exactly "250-a" and "250 b", with no empty third line.
    while (!reply.empty()) {
        const size_t end = reply.find('\n');
        const std::string_view line = reply.substr(0, end);
        lines.push_back(StripLineEnd(line));
        if (end == std::string_view::npos)
            break;
        reply.remove_prefix(end + 1);
    }
    return lines;
}

std::vector<std::string> Words(std::string_view text)
{
    std::vector<std::string> words;
    size_t i = 0;
    while (i < text.size()) {
        // Blanks, tabs and equals signs all separate words, so "AUTH=LOGIN PLAIN" gives AUTH,
        // LOGIN and PLAIN.
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '='))
            ++i;
        size_t end = i;
        while (end < text.size() && text[end] != ' ' && text[end] != '\t' && text[end] != '=')
            ++end;
        if (end > i)
            words.push_back(Upper(text.substr(i, end - i)));
        i = end;
    }
    return words;
}

}  // namespace

std::optional<int> FinalLineCode(std::string_view line)
{
    // The code is three digits followed by a blank: "250 OK" gives 250, while "250-SIZE" and "25
    // x" give none.
    if (line.size() < 4 || line[3] != ' ')
        return std::nullopt;
    int code = 0;
    for (size_t i = 0; i < 3; ++i) {
        if (line[i] < '0' || line[i] > '9')
            return std::nullopt;
        code = code * 10 + (line[i] - '0');
    }
    // Three zero digits are not a code, so "000 x" never ends a reply.
    if (code <= 0)
        return std::nullopt;
    return code;
}

bool Extensions::Offers(std::string_view method) const
{
    // The asked name is upper-cased; stored methods already are, because ParseExtensions only adds
    // Words output.
    return std::find(authMethods.begin(), authMethods.end(), Upper(method)) != authMethods.end();
}

Extensions ParseExtensions(std::string_view reply)
{
    Extensions extensions;
    bool first = true;
    for (std::string_view line : Lines(reply)) {
        // A line too short to hold a code and its separator is skipped without using up the
        // first-line flag.
        if (line.size() < 4)
            continue;
        const std::vector<std::string> words = Words(line.substr(4));
        // The first line greets with the server's name.
        if (first || words.empty()) {
            first = false;
            continue;
        }
        if (words[0] == "STARTTLS") {
            extensions.startTls = true;
        } else if (words[0] == "AUTH") {
            // A method repeated across AUTH lines is kept once: "AUTH LOGIN" then "AUTH=LOGIN
            // PLAIN" leave LOGIN and PLAIN.
            for (size_t i = 1; i < words.size(); ++i)
                if (!extensions.Offers(words[i]))
                    extensions.authMethods.push_back(words[i]);
        }
    }
    return extensions;
}

std::string_view LastLineText(std::string_view reply)
{
    const std::vector<std::string_view> lines = Lines(reply);
    // No lines, or a last line of three characters or fewer, gives an empty view.
    if (lines.empty() || lines.back().size() < 4)
        return {};
    return lines.back().substr(4);
}

}  // namespace smtp_reply

int CSmtpReplyReader::Read(IByteSource& source, std::string& text)
{
    text.clear();
    std::string line;
    // A line longer than the reader's cap comes in pieces; only a whole
    // line can end the reply, whatever a later piece starts with.
    bool wholeLine = true;
    for (;;) {
        if (m_lines.ReadLine(source, line) <= 0)
            return 0;
        text += line;
        // The cap is checked after appending, so failed text can exceed it by up to one piece.
        if (text.size() > smtp_reply::kMaxReplyBytes)
            return 0;
        const bool endsLine = !line.empty() && line.back() == '\n';
        // Example: a cap-split line whose second piece begins "250 " does not end the reply. Its
        // first piece had no LF, which left wholeLine false.
        if (wholeLine && endsLine)
            if (const std::optional<int> code = smtp_reply::FinalLineCode(line))
                return *code;
        wholeLine = endsLine;
    }
}
