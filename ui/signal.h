// Signal<T> and Memo<T>: reactive values.
//
// A Signal is a copyable handle to one cell. Reading it while a component
// renders, or inside a memo or an effect, subscribes that reader; reads in
// handlers and tasks do not. Every write notifies all readers, even when
// the new value equals the old one. Reading while the same signal is being
// written, or writing while it is being read or written, stops the program
// with a message. Once the owning component is gone the cell is dead: writes
// do nothing and reads give the last value.
//
// A Memo is a derived value: it recomputes (in height order, once per
// update) when what it read changes, and notifies its readers only when the
// result differs (by operator== when T has one).
#ifndef UI_SIGNAL_H_
#define UI_SIGNAL_H_

#include <concepts>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeinfo>
#include <utility>

#include "ui/internal/fatal.h"
#include "ui/internal/graph.h"

namespace ui {

namespace internal {

template <class T>
class SignalCell : public Source {
 public:
  explicit SignalCell(T v) : value(std::move(v)) {}
  T value;
  bool alive = true;
  int readers = 0;
  bool writing = false;

  void begin_read() {
    if (writing) fatal("signal of " + type_name(typeid(T)) + " read while it is being written");
    ++readers;
  }
  void end_read() { --readers; }
  void begin_write() {
    if (writing || readers > 0) {
      fatal("signal of " + type_name(typeid(T)) + " written while it is being " +
            (writing ? "written" : "read"));
    }
    writing = true;
  }
  void end_write() { writing = false; }
};

}  // namespace internal

template <class T>
class Signal {
 public:
  Signal() = default;
  // A signal owned by nobody (it never dies); components use use_signal.
  static Signal standalone(T initial) {
    Signal s;
    s.cell_ = std::make_shared<internal::SignalCell<T>>(std::move(initial));
    return s;
  }

  // A copy of the value; subscribes the running render, memo or effect.
  T get() const {
    cell_->track();
    return peek();
  }
  // A copy of the value without subscribing.
  T peek() const {
    cell_->begin_read();
    T copy = cell_->value;
    cell_->end_read();
    return copy;
  }
  // Calls fn(const T&) and returns its result; subscribes like get().
  template <class F>
  decltype(auto) with(F&& fn) const {
    cell_->track();
    cell_->begin_read();
    struct End {
      internal::SignalCell<T>* c;
      ~End() { c->end_read(); }
    } end{cell_.get()};
    return std::forward<F>(fn)(std::as_const(cell_->value));
  }

  void set(T value) const {
    if (!cell_->alive) return;
    cell_->begin_write();
    cell_->value = std::move(value);
    cell_->end_write();
    cell_->notify();
  }
  // Calls fn(T&) to change the value in place, then notifies.
  template <class F>
  void update(F&& fn) const {
    if (!cell_->alive) return;
    cell_->begin_write();
    struct End {
      internal::SignalCell<T>* c;
      ~End() { c->end_write(); }
    };
    {
      End end{cell_.get()};
      std::forward<F>(fn)(cell_->value);
    }
    cell_->notify();
  }

  bool alive() const { return cell_ && cell_->alive; }
  // Ends the cell's life (its owner is disposed).
  void kill() const { cell_->alive = false; }

  // Handles are equal when they name the same cell.
  friend bool operator==(const Signal& a, const Signal& b) { return a.cell_ == b.cell_; }

 private:
  std::shared_ptr<internal::SignalCell<T>> cell_;
};

namespace internal {

template <class T>
class MemoNode : public Source, public Computation {
 public:
  explicit MemoNode(std::function<T()> fn) : fn_(std::move(fn)) {}
  std::function<void(MemoNode*)> on_schedule;

  int source_height() const override { return height(); }

  const T& value() {
    if (!value_ || dirty()) refresh();
    return *value_;
  }
  void refresh() override {
    set_dirty(false);
    T next = [&] {
      Tracking tracking(this);
      return fn_();
    }();
    bool changed = true;
    if constexpr (std::equality_comparable<T>) {
      changed = !value_ || !(*value_ == next);
    }
    bool first = !value_;
    value_ = std::move(next);
    if (changed && !first) notify();
  }
  void set_fn(std::function<T()> fn) { fn_ = std::move(fn); }

 protected:
  void schedule() override {
    if (on_schedule) on_schedule(this);
  }

 private:
  std::function<T()> fn_;
  std::optional<T> value_;
};

}  // namespace internal

template <class T>
class Memo {
 public:
  Memo() = default;
  explicit Memo(std::shared_ptr<internal::MemoNode<T>> node) : node_(std::move(node)) {}

  // A copy of the current value; subscribes like Signal::get.
  T get() const {
    const T& v = node_->value();  // first, so the reader's height counts it
    node_->track();
    return v;
  }
  T peek() const { return node_->value(); }
  template <class F>
  decltype(auto) with(F&& fn) const {
    const T& v = node_->value();
    node_->track();
    return std::forward<F>(fn)(v);
  }

  friend bool operator==(const Memo& a, const Memo& b) { return a.node_ == b.node_; }

 private:
  std::shared_ptr<internal::MemoNode<T>> node_;
};

}  // namespace ui

#endif  // UI_SIGNAL_H_
