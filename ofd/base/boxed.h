// Boxed<T>: an optional value held on the heap, copied and compared by
// value. It lets records nest in themselves (a clip area holds a path,
// which holds clips) where std::optional<T> would need T complete. The
// copy, compare and delete operations are captured when a value is put in,
// so Boxed<T> may be declared, copied and destroyed where T is incomplete.
#ifndef OFD_BASE_BOXED_H_
#define OFD_BASE_BOXED_H_

#include <utility>

namespace ofd {

template <class T>
class Boxed {
 public:
  Boxed() = default;
  Boxed(const T& value) : Boxed(new T(value)) {}  // NOLINT: implicit like std::optional
  Boxed(T&& value) : Boxed(new T(std::move(value))) {}  // NOLINT
  Boxed(const Boxed& other) : ops_(other.ops_), ptr_(other.ptr_ ? other.ops_->copy(other.ptr_) : nullptr) {}
  Boxed(Boxed&& other) noexcept : ops_(other.ops_), ptr_(std::exchange(other.ptr_, nullptr)) {}
  Boxed& operator=(Boxed other) noexcept {
    std::swap(ops_, other.ops_);
    std::swap(ptr_, other.ptr_);
    return *this;
  }
  ~Boxed() {
    if (ptr_) ops_->destroy(ptr_);
  }

  explicit operator bool() const { return ptr_ != nullptr; }
  bool has_value() const { return ptr_ != nullptr; }
  T& operator*() { return *ptr_; }
  const T& operator*() const { return *ptr_; }
  T* operator->() { return ptr_; }
  const T* operator->() const { return ptr_; }
  void reset() { *this = Boxed(); }

  friend bool operator==(const Boxed& a, const Boxed& b) {
    if (!a.ptr_ || !b.ptr_) return !a.ptr_ && !b.ptr_;
    return a.ops_->equal(a.ptr_, b.ptr_);
  }

 private:
  struct Ops {
    T* (*copy)(const T*);
    void (*destroy)(T*);
    bool (*equal)(const T*, const T*);
  };
  static const Ops* ops_for() {
    static const Ops ops{[](const T* p) { return new T(*p); }, [](T* p) { delete p; },
                         [](const T* a, const T* b) { return *a == *b; }};
    return &ops;
  }
  explicit Boxed(T* p) : ops_(ops_for()), ptr_(p) {}

  const Ops* ops_ = nullptr;
  T* ptr_ = nullptr;
};

}  // namespace ofd

#endif  // OFD_BASE_BOXED_H_
