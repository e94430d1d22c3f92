// The result channel: the one road from worker threads to the frame loop.
//
// Every compute worker and every figure re-render worker sends exactly one
// ComputeMessage through its own sender; the frame loop alone receives,
// without ever blocking. The channel is unbounded, so a sender never waits.
// A message sent after the receiver is gone is dropped.
//
// Example:
//   auto [tx, rx] = zorvik::make_result_channel();
//   zorvik::ResultSender worker_tx = tx;          // one per worker
//   worker_tx.send(std::move(message));           // false when the window has gone
//   while (auto m = rx.try_receive()) take(*m);   // UI thread, every frame
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "zorvik/compute.h"
#include "zorvik/figures.h"

namespace zorvik {

// What a worker hands to the frame loop, by value.
struct ComputeMessage {
  enum class Kind : uint8_t {
    result,   // a computation's outcome with its figures
    figures,  // the shown figures drawn again for another theme
  };
  Kind kind = Kind::result;
  ComputeOutput output;  // result only
  std::vector<FigureImage> figures;
  uint64_t generation = 0;  // the request counter's value the sender was given
  bool dark = false;        // the theme the figures were drawn for
};

namespace detail {
struct ResultQueue {
  std::mutex mutex;
  std::deque<ComputeMessage> messages;
  bool receiver_alive = true;
};
}  // namespace detail

class ResultSender {
 public:
  ResultSender() = default;
  explicit ResultSender(std::shared_ptr<detail::ResultQueue> q) : queue_(std::move(q)) {}
  // Queues the message; false (and the message dropped) when the receiver
  // is gone or the sender is empty.
  bool send(ComputeMessage message) const;

 private:
  std::shared_ptr<detail::ResultQueue> queue_;
};

class ResultReceiver {
 public:
  ResultReceiver() = default;
  explicit ResultReceiver(std::shared_ptr<detail::ResultQueue> q) : queue_(std::move(q)) {}
  ResultReceiver(ResultReceiver&&) noexcept = default;
  ResultReceiver& operator=(ResultReceiver&& other) noexcept;
  ResultReceiver(const ResultReceiver&) = delete;
  ResultReceiver& operator=(const ResultReceiver&) = delete;
  ~ResultReceiver();

  // The oldest waiting message, or nothing; never blocks.
  std::optional<ComputeMessage> try_receive();

 private:
  void close();
  std::shared_ptr<detail::ResultQueue> queue_;
};

std::pair<ResultSender, ResultReceiver> make_result_channel();

}  // namespace zorvik
