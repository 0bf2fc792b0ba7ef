/*
 * Gives every statistics event an empty default, so a listener overrides only the ones it reports.
 */
#include "storage/StorageEvents.h"

StorageEvents::~StorageEvents() = default;

void StorageEvents::statsUseItem(const std::string&, int) {}
void StorageEvents::statsItem(const std::string&, int, int) {}
void StorageEvents::statsTask(int, int) {}
void StorageEvents::statsTheme(int) {}
void StorageEvents::statsChallenge(int) {}
void StorageEvents::statsDay(const std::string&) {}
