#pragma once
// Registers the shop's components by their template type names.
void RegisterShopComponents();
