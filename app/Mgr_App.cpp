#include "app/Mgr_App.h"

#include "storage/StorageData.h"

Mgr_App::~Mgr_App() = default;

std::string Mgr_App::getGlobalization(const std::string& pattern) { return StorageData::formatLanguage(pattern); }
