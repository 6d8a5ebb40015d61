#pragma once

#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace engine {
class Image;
class Text;
class VertexAnimator;
} // namespace engine

namespace Kel::Managers::Menu {

/// The on-screen counter of one currency: its icon and its amount followed by its sign. It
/// pops when the amount rises, shakes when it falls, and can count to a new amount over about
/// half a second of game time instead of jumping. The game panel makes one per currency.
class CurrencyUI : public engine::Component {
public:
    /// Shows the amount and the sign.
    engine::Ref<engine::Text> currencyAmountText;
    /// Shows the currency's icon.
    engine::Ref<engine::Image> currencyImage;
    /// Plays the clips "Earn", "Spend" and "Empty".
    engine::Ref<engine::VertexAnimator> currencyAnimator;
    /// Written right after the amount, with no space.
    std::string currencySign;
    /// The amount shown now.
    std::int32_t currencyAmount = 0;
    /// The count under way; empty when none.
    engine::RoutineHandle incrementRoutine;

    /// Sets the icon, keeps the sign and shows the amount (SetCurrency).
    void Initialize(std::shared_ptr<const engine::Sprite> currencyIcon, std::string currencySign,
                    std::int32_t currencyAmount);
    /// Shows the amount at once: "Earn" plays when it is more than the one shown, "Spend"
    /// when it is less, nothing when it is the same.
    void SetCurrency(std::int32_t nextAmount);
    /// Counts from the amount shown to `nextAmount` over about 0.5 s of game time, playing
    /// "Earn" (also for a fall). A count under way stops and the new one starts from the
    /// amount shown at that moment. A counter that is not active shows the amount at once.
    void SetCurrencyIncremental(std::int32_t nextAmount);
    /// The count behind SetCurrencyIncremental: each frame the amount moves by a growing share
    /// of what is left (the share rises by twice the game time of the frame), and once the
    /// share reaches 1 it lands exactly on `nextAmount`. It holds while the game is paused.
    engine::Routine MoneyChangeRoutine(std::int32_t nextAmount);

    /// The amount moved by a share (0..1) of what is left, in single precision and cut
    /// toward zero; never beyond either end.
    static std::int32_t CountStep(std::int32_t shown, std::int32_t target, float share);

private:
    void PlayState(std::string_view state);
    void ShowAmount();
};

} // namespace Kel::Managers::Menu
