// The result channel between workers and the frame loop.
#include "zorvik/result_channel.h"

namespace zorvik {

// A message is refused, and dropped, when the sender has no queue or the receiver has closed.
// receiver_alive is read under the same mutex that close() takes, so nothing can be queued after
// close() has emptied the queue.
bool ResultSender::send(ComputeMessage message) const {
  if (!queue_) return false;
  std::lock_guard<std::mutex> lock(queue_->mutex);
  if (!queue_->receiver_alive) return false;
  queue_->messages.push_back(std::move(message));
  return true;
}

// Self-assignment is skipped because close() would otherwise empty and release the very queue
// being kept; the old queue is closed first so its senders start getting false.
ResultReceiver& ResultReceiver::operator=(ResultReceiver&& other) noexcept {
  if (this != &other) {
    close();
    queue_ = std::move(other.queue_);
  }
  return *this;
}

ResultReceiver::~ResultReceiver() { close(); }

void ResultReceiver::close() {
  if (!queue_) return;
  // Pending messages are swapped out under the lock and destroyed only after it is released, so
  // their destructors never run while the mutex is held.
  std::deque<ComputeMessage> dropped;
  {
    std::lock_guard<std::mutex> lock(queue_->mutex);
    queue_->receiver_alive = false;
    dropped.swap(queue_->messages);
  }
  queue_.reset();
}

// Never blocks: an empty queue and a closed receiver both give nullopt, and messages come out in
// the order they were sent.
std::optional<ComputeMessage> ResultReceiver::try_receive() {
  if (!queue_) return std::nullopt;
  std::lock_guard<std::mutex> lock(queue_->mutex);
  if (queue_->messages.empty()) return std::nullopt;
  ComputeMessage m = std::move(queue_->messages.front());
  queue_->messages.pop_front();
  return m;
}

std::pair<ResultSender, ResultReceiver> make_result_channel() {
  auto q = std::make_shared<detail::ResultQueue>();
  return {ResultSender(q), ResultReceiver(q)};
}

}  // namespace zorvik
