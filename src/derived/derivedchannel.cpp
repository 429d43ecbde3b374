#include "derived/derivedchannel.h"

#include "derived/channelreader.h"

// An expression is read (channelreader), its faults told in the user's words (channelerrors)
// and evaluated over whole histories (channelevaluation).
namespace telk {

TDerivedChannel::TDerivedChannel() = default;
TDerivedChannel::TDerivedChannel(TDerivedChannel&&) noexcept = default;
TDerivedChannel& TDerivedChannel::operator=(TDerivedChannel&&) noexcept = default;
TDerivedChannel::~TDerivedChannel() = default;

TDerivedChannel TDerivedChannel::Parse(std::string_view text,
                                       const std::vector<std::string>& columns) {
  TReadChannel read = ReadChannel(text, columns);
  TDerivedChannel channel;
  channel.root_ = std::move(read.root);
  channel.columns_ = std::move(read.columns);
  return channel;
}

}  // namespace telk
