#pragma once

/// The shop's data asset. The game has no shop yet, so it holds nothing.
class ShopManager {};
