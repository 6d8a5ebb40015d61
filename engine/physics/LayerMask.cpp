/*
 * Turns a list of layer numbers into mask bits, logging and skipping numbers no bit stands for.
 */
#include "engine/physics/LayerMask.h"

#include "engine/core/Log.h"

#include <string>

namespace engine {

LayerMask LayerMask::Of(std::initializer_list<int> layers) {
    std::uint32_t bits = 0;
    for (int layer : layers) {
        if (layer < 0 || layer >= LayerCount) {
            Log::Error("layer " + std::to_string(layer) +
                       " left out of a layer mask: layers run from 0 to 31");
            continue;
        }
        // Layers 0 and 3 give binary 1001; repeats change nothing.
        bits |= 1u << layer;
    }
    return LayerMask(bits);
}

} // namespace engine
