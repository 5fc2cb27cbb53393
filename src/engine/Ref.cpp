// SPDX-License-Identifier: MIT
#include "engine/Ref.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace engine {

namespace {

// Counts references and live objects, and keeps the pool of references to be dropped later.
// Autorelease adds an object to the pool without touching its count; drain then releases it, which
// deletes it unless another holder retained it. Nothing here is locked, so counts and pool belong
// to one thread.
std::size_t liveCount = 0;

// The vector is never deleted, so it can still be used while static objects are being destroyed.
std::vector<Ref*>& pooled() {
    static std::vector<Ref*>* objects = new std::vector<Ref*>();
    return *objects;
}

}  // namespace

Ref::Ref() { ++liveCount; }

Ref::~Ref() { --liveCount; }

void Ref::retain() { ++referenceCount_; }

void Ref::release() {
    // Going on would wrap the unsigned count from 0 to its maximum.
    if (referenceCount_ == 0) {
        std::fprintf(stderr, "engine: an object was released more often than it was retained\n");
        std::abort();
    }
    if (--referenceCount_ == 0) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::add(this);
    return this;
}

std::size_t Ref::getLiveCount() { return liveCount; }

void AutoreleasePool::add(Ref* object) { pooled().push_back(object); }

void AutoreleasePool::drain() {
    // Destructors may autorelease more objects; keep going until the pool stays empty.
    while (!pooled().empty()) {
        std::vector<Ref*> batch;
        // Swapped out first, because a release may add to the pool and so invalidate a loop over
        // it.
        batch.swap(pooled());
        for (Ref* object : batch) object->release();
    }
}

std::size_t AutoreleasePool::size() { return pooled().size(); }

bool AutoreleasePool::contains(const Ref* object) {
    const auto& objects = pooled();
    return std::find(objects.begin(), objects.end(), object) != objects.end();
}

}  // namespace engine
