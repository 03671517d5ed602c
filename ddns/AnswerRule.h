#pragma once
// One answer rule of a REST request: when it matches the service's answer,
// `result` is the update status (negative: on hold).
//   Status  `pattern` is the HTTP status, three characters, "#" any digit
//   Json    `pattern` is a path into the JSON answer (CJsonValue::Find);
//           it matches when the path leads to a plain value whose text is
//           `value` (letter case ignored), or to any value when `value`
//           is empty
//   Text    `pattern` occurs in the answer text (MatchPattern)

#include <string>

struct CAnswerRule {
    enum class Kind { Status, Json, Text };
    Kind kind = Kind::Text;
    std::wstring pattern;
    std::wstring value;
    int result = 0;
};
