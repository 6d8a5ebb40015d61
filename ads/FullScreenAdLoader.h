#pragma once

#include "core/EventTypes.h"
#include "engine/ads/AdError.h"
#include "engine/ads/AdNetwork.h"
#include "engine/ads/FullScreenAd.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/runtime/Runtime.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

/// What the log says of one full-screen format's loads and shows.
struct FullScreenAdTexts {
    const char* loading;
    /// Followed by the error.
    const char* loadFailed;
    /// Followed by the ad's response description.
    const char* loaded;
    const char* closed;
    /// Followed by the error.
    const char* failedToOpen;
};

/// The load and reload cycle of the interstitial and rewarded formats: one ad held at a time,
/// only the latest load's answer kept, and a new load once the ad has closed or failed to
/// open. The format keeps its ad, its load count and its `_adUnitId`; these name them.
class FullScreenAdLoader {
public:
    /// Raises `type` on the main manager's bus, when there is one.
    static void Raise(EventTypes type);

    /// Destroys the ad in `held` and asks the network for a new one with `load`. The answer
    /// is kept, and `RegisterReloadHandler` set on it, only while the format exists and no
    /// later load has replaced this one; otherwise its ad is destroyed.
    template <class Format, class Ad>
    static void
    Load(Format& format, Ad Format::*held, std::uint64_t Format::*generation,
         void (engine::AdNetwork::*load)(std::string_view,
                                         std::function<void(Ad, std::optional<engine::AdError>)>),
         FullScreenAdTexts texts) {
        if (format.*held) {
            (format.*held).Destroy();
            format.*held = {};
        }
        engine::Log::Info(texts.loading);
        const std::uint64_t current = ++(format.*generation);
        const engine::Ref<Format> self = &format;
        (engine::Runtime::Current().Ads().*load)(
            format._adUnitId,
            [self, held, generation, current, texts](Ad ad, std::optional<engine::AdError> error) {
                // An answer for a format that is gone, or for a load replaced since, is spent.
                if (!self || self.Get()->*generation != current) {
                    if (ad)
                        ad.Destroy();
                    return;
                }
                if (error || !ad) {
                    engine::Log::Error(texts.loadFailed +
                                       (error ? error->message : std::string("no ad")));
                    return;
                }
                engine::Log::Info(texts.loaded + ad.ResponseDescription());
                self.Get()->*held = ad;
                self->RegisterReloadHandler(ad);
            });
    }

    /// When `ad` closes or fails to open: ADSClose, the log line, then `reload` on the format
    /// if it still exists.
    template <class Format>
    static void ReloadWhenDone(Format& format, engine::FullScreenAd ad, void (Format::*reload)(),
                               FullScreenAdTexts texts) {
        const engine::Ref<Format> self = &format;
        ad.OnClosed([self, reload, texts] {
            Raise(EventTypes::ADSClose);
            engine::Log::Info(texts.closed);
            if (self)
                (self.Get()->*reload)();
        });
        ad.OnFailedToOpen([self, reload, texts](const engine::AdError& error) {
            Raise(EventTypes::ADSClose);
            engine::Log::Error(texts.failedToOpen + error.message);
            if (self)
                (self.Get()->*reload)();
        });
    }
};
