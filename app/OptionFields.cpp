/*
 * ListOptionFields hands each table entry to the walker according to its kind. Through the entry's
 * member pointer it passes a reference to the option itself, so the same walk either fills or
 * reads the options depending on the walker.
 */
#include "app/OptionFields.h"

#include "config/FieldWalker.h"
#include "core/QxOptions.h"

void ListOptionFields(CQxOptions& options, IFieldWalker& fields, unsigned skipFlags)
{
    for (const CQxOptions::Field& field : CQxOptions::Fields()) {
        if (field.flags & skipFlags)
            continue;
        switch (field.kind) {
        case CQxOptions::Kind::Number:
            fields.Number(field.name, options.*field.number, field.defaultValue);
            break;
        case CQxOptions::Kind::Text:
            fields.Text(field.name, options.*field.text);
            break;
        case CQxOptions::Kind::Password:
            fields.Password(field.name, options.*field.text);
            break;
        }
    }
}
