; 20 rounds: s = string_repeat("äöüß,", 2000); n = string_length(s); start = 1; for i = 1 .. n:
; if string_char_at(s, i) == ",": total += string_length(string_copy(s, start, i - start)); start = i + 1
        push.i 2000
        conv.i.v
        push.s "äöüß,"
        conv.s.v
        call.i string_repeat(argc=2)
        pop.v.v local.s
        push.i 0
        conv.i.v
        pop.v.v local.total
        push.i 0
        conv.i.v
        pop.v.v local.r
round:  push.l.v local.r
        push.i 20
        set.i.v lt
        bf done
        push.l.v local.s
        call.i string_length(argc=1)
        pop.v.v local.n
        push.i 1
        conv.i.v
        pop.v.v local.start
        push.i 1
        conv.i.v
        pop.v.v local.i
loop:   push.l.v local.i
        push.l.v local.n
        set.v.v le
        bf next
        push.l.v local.i
        push.l.v local.s
        call.i string_char_at(argc=2)
        push.s ","
        conv.s.v
        set.v.v eq
        bf skip
        push.l.v local.i
        push.l.v local.start
        sub.v.v
        push.l.v local.start
        push.l.v local.s
        call.i string_copy(argc=3)
        call.i string_length(argc=1)
        push.l.v local.total
        add.v.v
        pop.v.v local.total
        push.l.v local.i
        push.i 1
        add.i.v
        pop.v.v local.start
skip:   push.l.v local.i
        push.i 1
        add.i.v
        pop.v.v local.i
        b loop
next:   push.l.v local.r
        push.i 1
        add.i.v
        pop.v.v local.r
        b round
done:   push.l.v local.total
        call.i show_debug_message(argc=1)
        popz.v
        exit.i
