/*
 * Forwards the public runtime calls to one RuntimeCore; JSON text is parsed on the way and then
 * takes the same route as a ready message.
 */
#include "ui/runtime.h"

#include <cstdio>

#include "ui/internal/core.h"
#include "ui/stage_trace.h"

namespace ui {

Runtime::Runtime(Host& host, EventLoop& loop, int worker_threads)
    : core_(std::make_unique<internal::RuntimeCore>(host, loop, worker_threads)) {}

// Defined where RuntimeCore is complete, because unique_ptr cannot delete a type that is only
// declared.
Runtime::~Runtime() = default;

void Runtime::provide_any(std::type_index type, std::shared_ptr<void> value) {
  core_->root_scope().set_context(type, std::move(value));
}

void Runtime::mount(Node root) { core_->mount(std::move(root)); }

void Runtime::receive(std::string_view json) {
  auto message = parse_page_message(json);
  if (!message) {
    std::fprintf(stderr, "ui: dropped a malformed page message\n");
    return;
  }
  // Tested before the move below, after which the message's contents can no longer be relied on.
  if (std::holds_alternative<FileDataMessage>(*message)) trace_stage("file message parsed");
  core_->receive(std::move(*message));
}

void Runtime::receive(PageMessage message) { core_->receive(std::move(message)); }

void Runtime::flush() { core_->flush(); }

void Runtime::unmount() { core_->unmount_all(); }

}  // namespace ui
