#pragma once
// The remote ad flags' downloader, as far as the full-screen adapter reads it: whether the flags
// of this app have been applied. The adapter's one-time set-up waits for this mark.
#include "engine/core/singleton.h"

class ShowAdsFlag_ServerDownload : public engine::Singleton<ShowAdsFlag_ServerDownload> {
public:
    // True once at least one record for this app has been applied.
    bool dataDownloadedFromServerFlag = false;
};
