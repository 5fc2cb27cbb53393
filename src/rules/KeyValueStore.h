// SPDX-License-Identifier: MIT
#pragma once

#include <map>
#include <mutex>
#include <string>

// The stored settings the rules read and write: integers by key. The engine layer gives the persistent
// store; tests use MemoryKeyValueStore. Implementations must be safe to call from both threads.
class KeyValueStore {
  public:
    virtual ~KeyValueStore() = default;
    // The stored value, or `def` when the key has never been stored.
    virtual int getIntegerForKey(const std::string& key, int def) const = 0;
    virtual void setIntegerForKey(const std::string& key, int value) = 0;
    // Makes what was set survive the process (a no-op for a store that needs none).
    virtual void flush() = 0;
};

// An in-memory store: the values live as long as the object.
class MemoryKeyValueStore : public KeyValueStore {
  public:
    int getIntegerForKey(const std::string& key, int def) const override;
    void setIntegerForKey(const std::string& key, int value) override;
    void flush() override;

    bool hasKey(const std::string& key) const;
    int getFlushCount() const;

  private:
    mutable std::mutex lock_;
    std::map<std::string, int> values_;
    int flushCount_ = 0;
};

// A store of just the three values a deal reads at its start (the levels of seats 0 and 2 and of seats 1
// and 3, and the declarer), with no allocation. What the rules write to it is dropped: a deal played on a
// picture or in a tool writes no next deal into it. Its owner changes the values with set.
class DealStartStore : public KeyValueStore {
  public:
    DealStartStore(int playerPoint, int aiPoint, int declarer);
    // The values the next GameManager::init reads.
    void set(int playerPoint, int aiPoint, int declarer);
    int getIntegerForKey(const std::string& key, int def) const override;
    void setIntegerForKey(const std::string&, int) override {}
    void flush() override {}

  private:
    int playerPoint_;
    int aiPoint_;
    int declarer_;
};
