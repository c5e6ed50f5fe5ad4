#include "foundation/bitmapstorage.h"

#include <atomic>

namespace {
constexpr int kDefaultBitmapStorage = 1;
// The application's one setting, as the application object would hold it.
std::atomic<int>& Storage()
{
    static std::atomic<int> storage{kDefaultBitmapStorage};
    return storage;
}
}  // namespace

int BitmapStorageSetting() { return Storage().load(); }
void SetBitmapStorageSetting(int storage) { Storage().store(storage); }
