#pragma once
// The global options as a field list, so that the registry and the
// configuration file load and save them by one walk over the options table.

class CQxOptions;
class IFieldWalker;

// Walks every option of the table but those with any of skipFlags
// (CQxOptions::Flags).
void ListOptionFields(CQxOptions& options, IFieldWalker& fields, unsigned skipFlags);
