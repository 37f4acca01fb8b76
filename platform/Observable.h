#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace platform {

// RAII handle of one observer: destroying or resetting it removes the observer.
class Subscription {
  public:
    Subscription() = default;
    explicit Subscription(std::function<void()> cancel) : cancel_(std::move(cancel)) {}
    Subscription(Subscription&& other) noexcept : cancel_(std::exchange(other.cancel_, {})) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            reset();
            cancel_ = std::exchange(other.cancel_, {});
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { reset(); }

    void reset() {
        if (cancel_) std::exchange(cancel_, {})();
    }
    explicit operator bool() const { return static_cast<bool>(cancel_); }

  private:
    std::function<void()> cancel_;
};

// A list of callbacks that can be told to run. Callbacks may subscribe or unsubscribe others
// while it runs; one added during a run is first called on the next run.
class Signal {
  public:
    Signal() : slots_(std::make_shared<Slots>()) {}
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;

    [[nodiscard]] Subscription subscribe(std::function<void()> callback) {
        const std::size_t id = ++slots_->nextId;
        slots_->entries.push_back(
            {id, std::make_shared<std::function<void()>>(std::move(callback))});
        std::weak_ptr<Slots> weak = slots_;
        return Subscription([weak, id] {
            auto slots = weak.lock();
            if (!slots) return;
            for (Entry& e : slots->entries) {
                if (e.id == id) e.fn.reset();
            }
            if (slots->emitting == 0) slots->compact();
        });
    }

    void emit() const {
        const std::shared_ptr<Slots> keep = slots_;
        const std::size_t lastId = keep->nextId;
        ++keep->emitting;
        for (std::size_t i = 0; i < keep->entries.size(); ++i) {
            if (keep->entries[i].id > lastId || !keep->entries[i].fn) continue;
            const std::shared_ptr<std::function<void()>> fn = keep->entries[i].fn;
            (*fn)();
        }
        if (--keep->emitting == 0) keep->compact();
    }

    bool empty() const {
        for (const Entry& e : slots_->entries)
            if (e.fn) return false;
        return true;
    }

  private:
    struct Entry {
        std::size_t id;
        std::shared_ptr<std::function<void()>> fn;
    };
    struct Slots {
        std::vector<Entry> entries;
        std::size_t nextId = 0;
        int emitting = 0;
        void compact() {
            std::erase_if(entries, [](const Entry& e) { return !e.fn; });
        }
    };
    std::shared_ptr<Slots> slots_;
};

// An object with one change announcement, sent immediately before any of its published
// properties is assigned; observers read the new values afterwards.
class Observable {
  public:
    [[nodiscard]] Subscription subscribe(std::function<void()> willChange) {
        return willChange_.subscribe(std::move(willChange));
    }

  protected:
    void announce() const { willChange_.emit(); }

    // Announces, then assigns: the order every published property follows.
    template <class T, class U>
    void publish(T& field, U&& value) {
        announce();
        field = std::forward<U>(value);
    }

  private:
    Signal willChange_;
};

}  // namespace platform
