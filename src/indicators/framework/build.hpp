#pragma once
// The one builder every catalogue row points at. A type T has
//   create(args...) -> std::expected<T, core::IndicatorError>   (or a free
//       function of that shape, passed as Create),
//   update(In) or, with several outputs, update(In, std::span<double, N>),
//   warm_up() const,
//   and, with several outputs, static constexpr output_names (N names).
// The arguments' types give the row's signature (u64 U, f64 F, i32 I,
// u32 W), In its input kind and output_names its outputs: the catalogue
// reads them here rather than restating them.
#include <array>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <expected>
#include <memory>
#include <span>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

#include "indicators/framework/adapter.hpp"

namespace velmor::indicators {

// What a row needs to know of its builder.
struct BuilderInfo {
  Builder build;
  std::string_view signature;
  InputKind input;
  std::span<const std::string_view> outputs;  // empty for single-output types
  std::string_view type;                      // the state's type, qualified
};

namespace detail {

template <class F>
struct CreateTraits;
template <class R, class... A>
struct CreateTraits<R (*)(A...)> {
  using Result = R;
  using Args = std::tuple<std::remove_cvref_t<A>...>;
  static constexpr std::size_t arity = sizeof...(A);
};
template <class R, class... A>
struct CreateTraits<R (*)(A...) noexcept> : CreateTraits<R (*)(A...)> {};

template <class T>
concept HasOutputs = requires { T::output_names.size(); };

template <class T>
constexpr std::size_t output_count() {
  if constexpr (HasOutputs<T>) return T::output_names.size();
  else return 0;
}

template <class T>
constexpr std::span<const std::string_view> outputs_of() {
  if constexpr (HasOutputs<T>) return T::output_names;
  else return {};
}

// T's qualified name as the compiler spells it, for the reference pages.
template <class T>
constexpr std::string_view type_name() {
  constexpr std::string_view f = __PRETTY_FUNCTION__;
  constexpr std::string_view key = "T = ";
  constexpr std::size_t start = f.find(key) + key.size();
  return f.substr(start, f.find_first_of(";]", start) - start);
}

// Whether T's update takes In: the one bar type it accepts.
template <class T, class In>
constexpr bool takes() {
  if constexpr (HasOutputs<T>)
    return requires(T& t, const In& in, std::span<double, output_count<T>()> out) { t.update(in, out); };
  else
    return requires(T& t, const In& in) { t.update(in); };
}
template <class T, class In>
concept Takes = takes<T, In>();

template <class T>
struct InputOf {
  static constexpr int matches = int(Takes<T, double>) + int(Takes<T, core::Candle>) + int(Takes<T, PairBar>) +
                                 int(Takes<T, DerivativesBar>) + int(Takes<T, BookBar>) +
                                 int(Takes<T, SectionBar>) + int(Takes<T, TradesBar>) +
                                 int(Takes<T, TradesBookBar>);
  static_assert(matches == 1, "a type's update takes exactly one kind of bar input");
  using type = std::conditional_t<
      Takes<T, double>, double,
      std::conditional_t<
          Takes<T, core::Candle>, core::Candle,
          std::conditional_t<
              Takes<T, PairBar>, PairBar,
              std::conditional_t<
                  Takes<T, DerivativesBar>, DerivativesBar,
                  std::conditional_t<
                      Takes<T, BookBar>, BookBar,
                      std::conditional_t<Takes<T, SectionBar>, SectionBar,
                                         std::conditional_t<Takes<T, TradesBar>, TradesBar, TradesBookBar>>>>>>>;
};

template <class Args, std::size_t... I>
constexpr std::array<char, sizeof...(I) + 1> signature_chars(std::index_sequence<I...>) {
  return {param_letter<std::tuple_element_t<I, Args>>..., '\0'};
}

template <auto Create>
inline constexpr auto kSignature = signature_chars<typename CreateTraits<decltype(Create)>::Args>(
    std::make_index_sequence<CreateTraits<decltype(Create)>::arity>{});

[[noreturn]] void wrong_param_count(std::size_t have, std::size_t want);

}  // namespace detail

// Reads the parameters into Create's arguments, runs it and boxes the state
// in the adapter of its input kind; the constructor's error passes through.
template <class T, auto Create = &T::create>
BuildResult build(std::span<const Param> p) {
  using Traits = detail::CreateTraits<decltype(Create)>;
  using Args = typename Traits::Args;
  static_assert(std::is_same_v<typename Traits::Result, std::expected<T, core::IndicatorError>>,
                "Create returns std::expected<T, IndicatorError>");
  if (p.size() != Traits::arity) detail::wrong_param_count(p.size(), Traits::arity);
  auto s = [&]<std::size_t... I>(std::index_sequence<I...>) {
    return Create(p[I].template as<std::tuple_element_t<I, Args>>()...);
  }(std::make_index_sequence<Traits::arity>{});
  if (!s) return std::unexpected(s.error());
  using Feed = typename FeedOf<typename detail::InputOf<T>::type>::type;
  const std::uint64_t w = s->warm_up();
  if constexpr (detail::HasOutputs<T>) {
    constexpr std::size_t N = T::output_names.size();
    return std::make_unique<MultiAdapter<T, Feed, N>>(std::move(*s), w, T::output_names);
  } else {
    return std::make_unique<SingleAdapter<T, Feed>>(std::move(*s), w);
  }
}

template <class T, auto Create = &T::create>
inline constexpr BuilderInfo builder{
    &build<T, Create>,
    std::string_view(detail::kSignature<Create>.data(), detail::kSignature<Create>.size() - 1),
    FeedOf<typename detail::InputOf<T>::type>::kind,
    detail::outputs_of<T>(),
    detail::type_name<T>(),
};

}  // namespace velmor::indicators
