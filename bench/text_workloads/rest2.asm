; 50 rounds: s = string_repeat("äöüß,", 2000); pos = string_pos(",", s); while pos > 0:
; total += string_length(string_copy(s, 1, pos - 1)); parts += 1; s = string_copy(s, pos + 1, string_length(s) - pos); pos = string_pos(",", s)
        push.i 0
        conv.i.v
        pop.v.v local.total
        push.i 0
        conv.i.v
        pop.v.v local.parts
        push.i 0
        conv.i.v
        pop.v.v local.r
round:  push.l.v local.r
        push.i 50
        set.i.v lt
        bf done
        push.i 2000
        conv.i.v
        push.s "äöüß,"
        conv.s.v
        call.i string_repeat(argc=2)
        pop.v.v local.s
        push.l.v local.s
        push.s ","
        conv.s.v
        call.i string_pos(argc=2)
        pop.v.v local.pos
loop:   push.l.v local.pos
        push.i 0
        set.i.v gt
        bf next
        push.l.v local.pos
        push.i 1
        sub.i.v
        push.i 1
        conv.i.v
        push.l.v local.s
        call.i string_copy(argc=3)
        pop.v.v local.part
        push.l.v local.total
        push.l.v local.part
        call.i string_length(argc=1)
        add.v.v
        pop.v.v local.total
        push.l.v local.parts
        push.i 1
        add.i.v
        pop.v.v local.parts
        push.l.v local.s
        call.i string_length(argc=1)
        push.l.v local.pos
        sub.v.v
        push.l.v local.pos
        push.i 1
        add.i.v
        push.l.v local.s
        call.i string_copy(argc=3)
        pop.v.v local.s
        push.l.v local.s
        push.s ","
        conv.s.v
        call.i string_pos(argc=2)
        pop.v.v local.pos
        b loop
next:   push.l.v local.r
        push.i 1
        add.i.v
        pop.v.v local.r
        b round
done:   push.l.v local.total
        call.i show_debug_message(argc=1)
        popz.v
        push.l.v local.parts
        call.i show_debug_message(argc=1)
        popz.v
        exit.i
