#include "ui/LogCommands.h"

// Placeholder until the log commands are built.

void CLogCommands::View() const {}
void CLogCommands::Reset() const {}
void CLogCommands::Export() const {}
void CLogCommands::AddComment() const {}
