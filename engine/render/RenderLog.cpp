/*
 * Hands renderer messages to the engine log; Once remembers its keys for the life of the process,
 * and a key already seen returns before anything is written.
 */
#include "engine/render/RenderLog.h"

#include "engine/base/Log.h"

#include <mutex>
#include <set>
#include <string>

namespace engine::renderlog
{

void Error(std::string_view message)
{
    Log::Error(message);
}

void Warning(std::string_view message)
{
    Log::Warning(message);
}

void Info(std::string_view message)
{
    Log::Info(message);
}

void Once(std::string_view key, std::string_view message)
{
    static std::mutex mutex;
    static std::set<std::string, std::less<>> seen;
    {
        std::lock_guard lock(mutex);
        if (!seen.emplace(key).second)
            return;
    }
    // Logged after the lock is released, so the mutex guards only the set.
    Log::Error(message);
}

} // namespace engine::renderlog
