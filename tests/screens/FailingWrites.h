#pragma once

#include "engine/platform/Storage.h"

#include <cerrno>

// While it lives every file write fails at its start, as on a full disk: a save then fails and the
// slot file stays as it was.
struct FailingWrites
{
    FailingWrites()
    {
        engine::Storage::SetWriteFaultHook(
            [](engine::Storage::WriteStep step, void*) { return step == engine::Storage::WriteStep::Open ? ENOSPC : 0; },
            nullptr);
    }
    ~FailingWrites() { engine::Storage::SetWriteFaultHook(nullptr, nullptr); }
    FailingWrites(const FailingWrites&) = delete;
    FailingWrites& operator=(const FailingWrites&) = delete;
};
