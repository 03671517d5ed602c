#include "ui/ConfigurationCommands.h"

// Placeholder until the configuration commands are built.

void CConfigurationCommands::Import() const {}
void CConfigurationCommands::Export() const {}
void CConfigurationCommands::ImportDropped(const std::vector<std::wstring>& /*files*/) const {}
